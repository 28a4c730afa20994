#pragma once
// A deferred composite-format message: the format text and its arguments, boxed, formatted
// only when `GetMessage()` is called (once for each output that accepts the message).
//
// A MessageArgs is made for the duration of one log call: it views the format text and
// the argument array, and its boxed arguments may borrow the caller's strings and objects.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::FilteredLogger {

struct MessageArgs {
  // `argsCount` when `parameters` holds the arguments.
  static constexpr std::int16_t ParametersCount = 32767;

  MessageArgs() = default;
  // A bare format, returned unchanged.
  explicit MessageArgs(std::string_view format) : format(format) {}
  MessageArgs(std::string_view format, System::Boxed arg1)
      : format(format), arg1(std::move(arg1)), argsCount(1) {}
  MessageArgs(std::string_view format, System::Boxed arg1, System::Boxed arg2)
      : format(format), arg1(std::move(arg1)), arg2(std::move(arg2)), argsCount(2) {}
  MessageArgs(std::string_view format, System::Boxed arg1, System::Boxed arg2, System::Boxed arg3)
      : format(format), arg1(std::move(arg1)), arg2(std::move(arg2)), arg3(std::move(arg3)), argsCount(3) {}
  MessageArgs(std::string_view format, std::span<const System::Boxed> parameters)
      : format(format), argsCount(ParametersCount), parameters(parameters) {}
  template <std::size_t N>
  MessageArgs(std::string_view format, const System::Boxed (&parameters)[N])
      : MessageArgs(format, std::span<const System::Boxed>(parameters)) {}

  // The formatted text: `format` with the one, two or three single arguments, or with
  // `parameters` when argsCount is 32767; `format` unchanged for any other count. A
  // malformed format or a missing argument throws System::FormatException.
  std::string GetMessage() const;

  std::string_view format;
  System::Boxed arg1;
  System::Boxed arg2;
  System::Boxed arg3;
  std::int16_t argsCount = 0;
  std::span<const System::Boxed> parameters;
};

}  // namespace Velmarin::FilteredLogger
