#pragma once
// The SDK's logging facade.
//
//   Log::Warning("[CP] Queue empty");
//   Log::ErrorFormat("Cannot initialize service of type '{0}'.", typeName);
//   Log::Info([&] { return ExpensiveDump(); });          // built only when some output accepts
//   Log::WarningFormat(priority, context, "{0} {1}", a, b);
//
// Every form exists for Info, Warning and Error. Priority defaults to 0, context to none.
// The caller's function is captured at the call site (std::source_location), from which the
// logger derives its categories ("Velmarin", "Velmarin.Advertisements", ...). Nothing is
// formatted or built when no output accepts the message.
//
// NOTE: this first version writes warnings and errors to the engine console; the filtered
// logger replaces the implementation behind the same forms.

#include <cstdint>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin {

namespace FilteredLogger {
// Flags: a message carries exactly one of Info, Warning, Error; filters are masks.
enum class Severity : std::uint32_t { None = 0, Info = 1, Warning = 2, Error = 4, All = 7 };
constexpr Severity operator|(Severity a, Severity b) {
  return static_cast<Severity>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr Severity operator&(Severity a, Severity b) {
  return static_cast<Severity>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
}  // namespace FilteredLogger
using FilteredLogger::Severity;

// A format text with the place it was written.
struct FormatString {
  template <class S>
    requires std::is_convertible_v<const S&, std::string_view> && (!std::is_integral_v<S>)
  FormatString(const S& text, std::source_location where = std::source_location::current())
      : text(text), location(where) {}
  std::string_view text;
  std::source_location location;
};

namespace Detail {
template <class M>
concept MessageBuilder = std::is_invocable_v<const M&> &&
                         std::is_convertible_v<std::invoke_result_t<const M&>, std::string>;
}  // namespace Detail

class Log {
 public:
  using Where = std::source_location;

#define VELMARIN_LOG_SEVERITY_FORMS(Name, Sev)                                                          \
  template <class M>                                                                                     \
  static void Name(const M& message, Where where = Where::current()) {                                  \
    Dispatch(Sev, 0, nullptr, message, where);                                                           \
  }                                                                                                      \
  template <class M>                                                                                     \
  static void Name(const M& message, std::uint32_t priority, Where where = Where::current()) {          \
    Dispatch(Sev, priority, nullptr, message, where);                                                    \
  }                                                                                                      \
  template <class M>                                                                                     \
  static void Name(const M& message, const Engine::ObjectRef& context, Where where = Where::current()) { \
    Dispatch(Sev, 0, &context, message, where);                                                          \
  }                                                                                                      \
  template <class M>                                                                                     \
  static void Name(const M& message, std::uint32_t priority, const Engine::ObjectRef& context,          \
                   Where where = Where::current()) {                                                     \
    Dispatch(Sev, priority, &context, message, where);                                                   \
  }                                                                                                      \
  template <class... A>                                                                                  \
  static void Name##Format(FormatString format, const A&... args) {                                     \
    DispatchFormat(Sev, 0, nullptr, format, args...);                                                    \
  }                                                                                                      \
  template <class... A>                                                                                  \
  static void Name##Format(std::uint32_t priority, FormatString format, const A&... args) {             \
    DispatchFormat(Sev, priority, nullptr, format, args...);                                             \
  }                                                                                                      \
  template <class... A>                                                                                  \
  static void Name##Format(const Engine::ObjectRef& context, FormatString format, const A&... args) {   \
    DispatchFormat(Sev, 0, &context, format, args...);                                                   \
  }                                                                                                      \
  template <class... A>                                                                                  \
  static void Name##Format(std::uint32_t priority, const Engine::ObjectRef& context, FormatString format, \
                           const A&... args) {                                                           \
    DispatchFormat(Sev, priority, &context, format, args...);                                            \
  }

  VELMARIN_LOG_SEVERITY_FORMS(Info, Severity::Info)
  VELMARIN_LOG_SEVERITY_FORMS(Warning, Severity::Warning)
  VELMARIN_LOG_SEVERITY_FORMS(Error, Severity::Error)
#undef VELMARIN_LOG_SEVERITY_FORMS

  // Whether the default output would accept a message of this severity (and priority).
  static bool CanDisplayLog(Severity severity);
  static bool CanDisplayLog(std::uint32_t priority, Severity severity);

  // False only while the logger is being constructed.
  static bool IsCreated();

 private:
  // Whether any output could accept this severity (a cheap test done before any work).
  static bool AnyOutputAccepts(Severity severity);
  static void WriteText(Severity severity, std::uint32_t priority, const Engine::ObjectRef* context,
                        const std::string& text, const Where& where);

  template <class M>
  static void Dispatch(Severity severity, std::uint32_t priority, const Engine::ObjectRef* context,
                       const M& message, const Where& where) {
    if (!AnyOutputAccepts(severity)) return;
    if constexpr (Detail::MessageBuilder<M>) {
      WriteText(severity, priority, context, std::string(message()), where);
    } else {
      WriteText(severity, priority, context, System::Boxed(message).ToString(), where);
    }
  }

  template <class... A>
  static void DispatchFormat(Severity severity, std::uint32_t priority, const Engine::ObjectRef* context,
                             const FormatString& format, const A&... args) {
    if (!AnyOutputAccepts(severity)) return;
    WriteText(severity, priority, context, System::Format(format.text, args...), format.location);
  }
};

}  // namespace Velmarin
