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
// boxed, formatted or built before a cheap test shows that some output's severity mask
// lets the message through.
//
// The facade sends everything to one process-wide FilteredLogger::Logger, made the first
// time the facade is touched and never destroyed. Code that the logger's construction runs
// (output-configuration loaders) must not rely on the facade: `IsCreated()` is false while
// the logger is being made, messages logged through the facade meanwhile go straight to
// the engine console, unfiltered, and AddConfig/RemoveConfig made then are ignored.

#include <atomic>
#include <cstdint>
#include <memory>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Core/Modules/Logger/Logger.h"
#include "Core/Modules/Logger/MessageArgs.h"
#include "Core/Modules/Logger/MessageBuilder.h"
#include "Core/Modules/Logger/Severity.h"
#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin {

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

// A single format argument that is itself the argument array (the C# `params object[]`
// given an array).
template <class... A>
inline constexpr bool IsArgumentArray = false;
template <class A>
inline constexpr bool IsArgumentArray<A> = std::is_convertible_v<const A&, std::span<const System::Boxed>>;
}  // namespace Detail

class Log {
 public:
  using Where = std::source_location;

#define VELMARIN_LOG_SEVERITY_FORMS(Name, Sev)                                                             \
  template <class M>                                                                                        \
  static void Name(const M& message, Where where = Where::current()) {                                     \
    Dispatch(Sev, 0, nullptr, message, where);                                                              \
  }                                                                                                         \
  template <class M>                                                                                        \
  static void Name(const M& message, std::uint32_t priority, Where where = Where::current()) {             \
    Dispatch(Sev, priority, nullptr, message, where);                                                       \
  }                                                                                                         \
  template <class M>                                                                                        \
  static void Name(const M& message, const ::Engine::ObjectRef& context, Where where = Where::current()) {  \
    Dispatch(Sev, 0, &context, message, where);                                                             \
  }                                                                                                         \
  template <class M>                                                                                        \
  static void Name(const M& message, std::uint32_t priority, const ::Engine::ObjectRef& context,           \
                   Where where = Where::current()) {                                                        \
    Dispatch(Sev, priority, &context, message, where);                                                      \
  }                                                                                                         \
  template <class... A>                                                                                     \
  static void Name##Format(FormatString format, const A&... args) {                                        \
    DispatchFormat(Sev, 0, nullptr, format, args...);                                                       \
  }                                                                                                         \
  template <class... A>                                                                                     \
  static void Name##Format(std::uint32_t priority, FormatString format, const A&... args) {                \
    DispatchFormat(Sev, priority, nullptr, format, args...);                                                \
  }                                                                                                         \
  template <class... A>                                                                                     \
  static void Name##Format(const ::Engine::ObjectRef& context, FormatString format, const A&... args) {    \
    DispatchFormat(Sev, 0, &context, format, args...);                                                      \
  }                                                                                                         \
  template <class... A>                                                                                     \
  static void Name##Format(std::uint32_t priority, const ::Engine::ObjectRef& context, FormatString format, \
                           const A&... args) {                                                              \
    DispatchFormat(Sev, priority, &context, format, args...);                                               \
  }

  VELMARIN_LOG_SEVERITY_FORMS(Info, Severity::Info)
  VELMARIN_LOG_SEVERITY_FORMS(Warning, Severity::Warning)
  VELMARIN_LOG_SEVERITY_FORMS(Error, Severity::Error)
#undef VELMARIN_LOG_SEVERITY_FORMS

  // Whether the default output would accept a message of this severity (and priority)
  // from the calling function.
  static bool CanDisplayLog(Severity severity, Where where = Where::current());
  static bool CanDisplayLog(std::uint32_t priority, Severity severity, Where where = Where::current());
  // The same for the output of `outputConfig`; true when that configuration is not loaded.
  static bool CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& outputConfig, Severity severity,
                            Where where = Where::current());
  static bool CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& outputConfig, std::uint32_t priority,
                            Severity severity, Where where = Where::current());

  // False only while the logger is being constructed (the first call makes it).
  static bool IsCreated();

  // The logger's flag: whether categories are derived from the calling function.
  static bool AutogenerateCategories();
  static void SetAutogenerateCategories(bool value);

  static void AddConfig(const std::shared_ptr<FilteredLogger::ILoggerOutputConfig>& config);
  static void RemoveConfig(const std::shared_ptr<FilteredLogger::ILoggerOutputConfig>& config);

 private:
  // The process-wide logger, made on first use; null on the thread that is constructing it
  // (calls made by the construction itself). Other threads wait for the construction.
  static FilteredLogger::Logger* Instance() {
    FilteredLogger::Logger* logger = instance_.load(std::memory_order_acquire);
    if (logger) [[likely]] return logger;
    return CreateInstance();
  }
  static FilteredLogger::Logger* CreateInstance();
  // Writes to the engine console without filtering (while the logger is being made).
  static void WriteUnfiltered(Severity severity, const ::Engine::ObjectRef* context, const System::Boxed& message);

  template <class M>
  static void Dispatch(Severity severity, std::uint32_t priority, const ::Engine::ObjectRef* context,
                       const M& message, const Where& where) {
    FilteredLogger::Logger* logger = Instance();
    if (!logger) [[unlikely]] {
      WriteUnfilteredMessage(severity, context, message);
      return;
    }
    const FilteredLogger::Logger::Snapshot* snapshot = logger->AcceptingSnapshot(severity);
    if (!snapshot) return;
    WriteMessage(*logger, *snapshot, severity, priority, context, message, where);
  }

  template <class M>
  [[gnu::noinline]] static void WriteMessage(const FilteredLogger::Logger& logger,
                                             const FilteredLogger::Logger::Snapshot& snapshot, Severity severity,
                                             std::uint32_t priority, const ::Engine::ObjectRef* context,
                                             const M& message, const Where& where) {
    if constexpr (Detail::MessageBuilder<M>) {
      logger.WriteBuilder(snapshot, FilteredLogger::MessageBuilder(message), priority, severity, context, where);
    } else {
      logger.WriteMessage(snapshot, System::Detail::FormatArgument(message), priority, severity, context, where);
    }
  }

  template <class M>
  [[gnu::noinline]] static void WriteUnfilteredMessage(Severity severity, const ::Engine::ObjectRef* context,
                                                       const M& message) {
    if constexpr (Detail::MessageBuilder<M>) {
      WriteUnfiltered(severity, context, System::Boxed(std::string(message())));
    } else {
      WriteUnfiltered(severity, context, System::Detail::FormatArgument(message));
    }
  }

  template <class... A>
  static void DispatchFormat(Severity severity, std::uint32_t priority, const ::Engine::ObjectRef* context,
                             const FormatString& format, const A&... args) {
    FilteredLogger::Logger* logger = Instance();
    if (!logger) [[unlikely]] {
      WriteFormat(nullptr, nullptr, severity, priority, context, format, args...);
      return;
    }
    const FilteredLogger::Logger::Snapshot* snapshot = logger->AcceptingSnapshot(severity);
    if (!snapshot) return;
    WriteFormat(logger, snapshot, severity, priority, context, format, args...);
  }

  // Boxes the arguments (borrowing strings and objects for the call) and hands the deferred
  // message to the logger; without a logger, formats it for the engine console.
  template <class... A>
  [[gnu::noinline]] static void WriteFormat(const FilteredLogger::Logger* logger,
                                            const FilteredLogger::Logger::Snapshot* snapshot, Severity severity,
                                            std::uint32_t priority, const ::Engine::ObjectRef* context,
                                            const FormatString& format, const A&... args) {
    using FilteredLogger::MessageArgs;
    auto write = [&](const MessageArgs& messageArgs) {
      if (logger) {
        logger->WriteFormat(*snapshot, messageArgs, priority, severity, context, format.location);
      } else {
        WriteUnfiltered(severity, context, System::Boxed(messageArgs.GetMessage()));
      }
    };
    if constexpr (sizeof...(A) == 0) {
      // As the C# `params` form given no argument: an empty argument array.
      write(MessageArgs(format.text, std::span<const System::Boxed>()));
    } else if constexpr (Detail::IsArgumentArray<A...>) {
      write(MessageArgs(format.text, std::span<const System::Boxed>(args...)));
    } else if constexpr (sizeof...(A) <= 3) {
      write(MessageArgs(format.text, System::Detail::FormatArgument(args)...));
    } else {
      const System::Boxed parameters[] = {System::Detail::FormatArgument(args)...};
      write(MessageArgs(format.text, std::span<const System::Boxed>(parameters)));
    }
  }

  static inline std::atomic<FilteredLogger::Logger*> instance_{nullptr};
  static inline std::atomic<bool> constructing_{false};
};

}  // namespace Velmarin
