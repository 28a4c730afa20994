#pragma once
// The game's tagged console logger: one line "[tag.member] message" to the engine console,
// at the severity of the operation.
//
//   RZLogger::Log("DTDAnalyticsManager", "DTD Init Android", "Start");
//   // [DTDAnalyticsManager.Start] DTD Init Android
//
// The member is the caller's own operation name. Callers name it, or leave it out and the
// calling function's unqualified name is taken from the call site ("Start" for a call in
// DTDAnalyticsManager::Start, also from a lambda inside it).

#include <source_location>
#include <string>
#include <string_view>

class RZLogger {
 public:
  RZLogger() = delete;

  static void Log(std::string_view tag, std::string_view msg, std::string_view memberName);
  static void LogWarning(std::string_view tag, std::string_view msg, std::string_view memberName);
  static void LogError(std::string_view tag, std::string_view msg, std::string_view memberName);

  static void Log(std::string_view tag, std::string_view msg,
                  const std::source_location& caller = std::source_location::current()) {
    Log(tag, msg, MemberName(caller));
  }
  static void LogWarning(std::string_view tag, std::string_view msg,
                         const std::source_location& caller = std::source_location::current()) {
    LogWarning(tag, msg, MemberName(caller));
  }
  static void LogError(std::string_view tag, std::string_view msg,
                       const std::source_location& caller = std::source_location::current()) {
    LogError(tag, msg, MemberName(caller));
  }

  // The line an operation writes.
  static std::string Line(std::string_view tag, std::string_view msg, std::string_view memberName);
  // The unqualified name of the function a call site is in ("Start" for
  // "void DTDAnalyticsManager::Start()"; the enclosing function for a lambda).
  static std::string MemberName(const std::source_location& caller);
};
