/*
 * Keeps the console: each line is stored in a bounded queue, optionally echoed to standard error,
 * and announced to subscribers. The public logging calls funnel into one private writer, and
 * exceptions are first turned into text. One shared state holds the lines, the limit, the echo
 * switch and the event; its mutex covers only the lines and the limit, and is released before the
 * echo and the event.
 */
#include "Platform/Engine/Debug.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <typeinfo>

#include "Platform/Runtime/Exception.h"

namespace Engine {

namespace {
// The mutex guards lines and capacity. Echo is atomic because it is read after the mutex is
// released.
struct ConsoleState {
  std::mutex mutex;
  std::deque<ConsoleLine> lines;
  std::size_t capacity = 100000;
  std::atomic<bool> echo{false};
  System::Event<const std::string&, const std::string&, LogType> received;
};

// Built on first use, so code that logs during static initialisation still finds a constructed
// console.
ConsoleState& State() {
  static ConsoleState state;
  return state;
}

const char* Prefix(LogType type) {
  switch (type) {
    case LogType::Error: return "Error: ";
    case LogType::Assert: return "Assert: ";
    case LogType::Warning: return "Warning: ";
    case LogType::Exception: return "Exception: ";
    case LogType::Log: break;
  }
  return "";
}
}  // namespace

void Debug::Write(LogType type, std::string_view message, const ObjectRef* context) {
  auto& s = State();
  ConsoleLine line{type, std::string(message), {}, false};
  // A context that is no longer alive is left out, but the line itself is still written.
  if (context && IsAlive(*context)) {
    line.context = *context;
    line.hasContext = true;
  }
  {
    // The lock ends with this block, so a subscriber may log or call Lines() without deadlocking
    // on this mutex.
    std::lock_guard lock(s.mutex);
    // A capacity of 0 must skip this block: the size test below would hold for an empty queue and
    // pop from it. With capacity 3 and lines A, B, C, writing D drops A and leaves B, C, D.
    if (s.capacity > 0) {
      if (s.lines.size() >= s.capacity) s.lines.pop_front();
      s.lines.push_back(line);
    }
  }
  if (s.echo.load(std::memory_order_relaxed)) {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
  }
  // No stack trace is captured here; subscribers get an empty string in its place.
  static const std::string emptyTrace;
  s.received.Invoke(line.message, emptyTrace, type);
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message, nullptr); }
void Debug::Log(std::string_view message, const ObjectRef& context) { Write(LogType::Log, message, &context); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message, nullptr); }
void Debug::LogWarning(std::string_view message, const ObjectRef& context) { Write(LogType::Warning, message, &context); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message, nullptr); }
void Debug::LogError(std::string_view message, const ObjectRef& context) { Write(LogType::Error, message, &context); }

std::string Debug::ExceptionText(const std::exception& exception) {
  if (const auto* managed = dynamic_cast<const System::Exception*>(&exception)) return managed->ToString();
  const char* mangled = typeid(exception).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence the std::free deleter. If it fails, the
  // mangled name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  return name + ": " + exception.what();
}

void Debug::LogException(const std::exception& exception) {
  Write(LogType::Exception, ExceptionText(exception), nullptr);
}

void Debug::LogException(const std::exception& exception, const ObjectRef& context) {
  Write(LogType::Exception, ExceptionText(exception), &context);
}

void Debug::LogException(const std::exception_ptr& exception) {
  static const ObjectRef none;
  LogException(exception, none);
}

void Debug::LogException(const std::exception_ptr& exception, const ObjectRef& context) {
  // Rethrowing a null exception_ptr is undefined, so a null one writes nothing.
  if (!exception) return;
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    LogException(e, context);
  } catch (...) {
    // Reached when the thrown value does not derive from std::exception, such as a thrown int.
    Write(LogType::Exception, "System.Exception: An exception of an unknown type was thrown.", &context);
  }
}

System::Event<const std::string&, const std::string&, LogType>& Debug::LogMessageReceived() {
  return State().received;
}

std::vector<ConsoleLine> Debug::Lines() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

void Debug::ClearLines() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

// A lower limit takes effect at once: going from 5 kept lines to a capacity of 2 drops the 3
// oldest.
void Debug::SetLineCapacity(std::size_t capacity) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.capacity = capacity;
  while (s.lines.size() > capacity) s.lines.pop_front();
}

void Debug::SetEcho(bool echo) { State().echo.store(echo, std::memory_order_relaxed); }

namespace {
// Kept apart from ConsoleState: Write does not consult it, so changing it affects neither storage
// nor echo.
bool& DeveloperConsoleFlag() {
  static bool visible = false;
  return visible;
}
}  // namespace

bool Debug::DeveloperConsoleVisible() { return DeveloperConsoleFlag(); }
void Debug::SetDeveloperConsoleVisible(bool visible) { DeveloperConsoleFlag() = visible; }

}  // namespace Engine
