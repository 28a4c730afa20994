#pragma once
// The engine's console. Every line written is kept in order (for tests and the debug
// tool), announced through `LogMessageReceived`, and echoed to standard error when echo
// is on (the player turns it on; tests leave it off).

#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/Object.h"
#include "Platform/Runtime/Event.h"

namespace Engine {

// The engine's kinds of console line, with its numbers.
enum class LogType : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct ConsoleLine {
  LogType type;
  std::string message;
  // The context object the line was written with, when it still existed.
  ObjectRef context;
  bool hasContext = false;
};

class Debug {
 public:
  static void Log(std::string_view message);
  static void Log(std::string_view message, const ObjectRef& context);
  static void LogWarning(std::string_view message);
  static void LogWarning(std::string_view message, const ObjectRef& context);
  static void LogError(std::string_view message);
  static void LogError(std::string_view message, const ObjectRef& context);
  // An exception line (type Exception). The text is the exception's C# form
  // ("System.InvalidOperationException: message", with its inner exceptions) for the
  // runtime's exceptions, and "type: what()" for other C++ exceptions.
  static void LogException(const std::exception& exception);
  static void LogException(const std::exception& exception, const ObjectRef& context);
  static void LogException(const std::exception_ptr& exception);
  static void LogException(const std::exception_ptr& exception, const ObjectRef& context);
  // The text LogException writes for an exception.
  static std::string ExceptionText(const std::exception& exception);

  // Raised for every line: (message, stack trace, type). May run on any thread.
  static System::Event<const std::string&, const std::string&, LogType>& LogMessageReceived();

  // The lines written so far (a copy, thread-safe).
  static std::vector<ConsoleLine> Lines();
  static void ClearLines();
  // Keep at most this many lines (oldest dropped); 0 keeps none.
  static void SetLineCapacity(std::size_t capacity);
  // Echo every line to standard error.
  static void SetEcho(bool echo);
  // Whether the engine's on-screen developer console is shown (no drawing here: a flag).
  static bool DeveloperConsoleVisible();
  static void SetDeveloperConsoleVisible(bool visible);

 private:
  static void Write(LogType type, std::string_view message, const ObjectRef* context);
};

}  // namespace Engine
