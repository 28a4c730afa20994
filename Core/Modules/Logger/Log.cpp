/*
 * Creates the process-wide logger on demand and forwards the facade's non-template calls to it.
 * Once instance_ is set, callers get the logger without locking; until then they go through
 * CreateInstance. A null logger means the call came from the construction itself: display queries
 * then answer true, the category flag reads false and changes are dropped.
 */
#include "Core/Modules/Logger/Log.h"

#include <mutex>
#include <string>

#include "Platform/Engine/Debug.h"

namespace Velmarin {

namespace {
// Set on the thread that is constructing the logger, for calls the construction makes.
thread_local bool constructingHere = false;

std::mutex& CreationMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

FilteredLogger::Logger* Log::CreateInstance() {
  // Must precede the lock: the constructing thread already holds this non-recursive mutex, so a
  // nested call would lock it twice.
  if (constructingHere) return nullptr;
  std::lock_guard lock(CreationMutex());
  // Another thread may have finished the logger while this one waited for the lock.
  if (FilteredLogger::Logger* logger = instance_.load(std::memory_order_acquire)) return logger;
  constructingHere = true;
  constructing_.store(true, std::memory_order_release);
  // Clears both flags on every exit, also when the constructor throws, so a later call can try
  // again.
  struct Reset {
    ~Reset() {
      constructingHere = false;
      constructing_.store(false, std::memory_order_release);
    }
  } reset;
  // Never destroyed: threads may log until the process ends.
  auto* logger = new FilteredLogger::Logger();
  // Pairs with the acquire load in Instance(): a thread that sees the pointer also sees the
  // finished logger.
  instance_.store(logger, std::memory_order_release);
  return logger;
}

// Expects exactly one severity; None or a combined mask matches no case and writes nothing.
void Log::WriteUnfiltered(Severity severity, const ::Engine::ObjectRef* context, const System::Boxed& message) {
  const std::string text = message.ToString();
  switch (severity) {
    case Severity::Error:
      context ? ::Engine::Debug::LogError(text, *context) : ::Engine::Debug::LogError(text);
      break;
    case Severity::Warning:
      context ? ::Engine::Debug::LogWarning(text, *context) : ::Engine::Debug::LogWarning(text);
      break;
    case Severity::Info:
      context ? ::Engine::Debug::Log(text, *context) : ::Engine::Debug::Log(text);
      break;
    default:
      break;
  }
}

bool Log::CanDisplayLog(Severity severity, Where where) { return CanDisplayLog(0, severity, where); }

bool Log::CanDisplayLog(std::uint32_t priority, Severity severity, Where where) {
  const FilteredLogger::Logger* logger = Instance();
  if (!logger) return true;
  return logger->CanDisplayLog(priority, severity, nullptr, where);
}

bool Log::CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& outputConfig, Severity severity, Where where) {
  return CanDisplayLog(outputConfig, 0, severity, where);
}

bool Log::CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& outputConfig, std::uint32_t priority,
                        Severity severity, Where where) {
  const FilteredLogger::Logger* logger = Instance();
  if (!logger) return true;
  return logger->CanDisplayLog(outputConfig, priority, severity, nullptr, where);
}

bool Log::IsCreated() {
  // Tested before Instance(), so a thread that sees the flag gets its answer without waiting on
  // the creation mutex.
  if (constructing_.load(std::memory_order_acquire)) return false;
  return Instance() != nullptr;
}

bool Log::AutogenerateCategories() {
  const FilteredLogger::Logger* logger = Instance();
  return logger && logger->AutogenerateCategories();
}

void Log::SetAutogenerateCategories(bool value) {
  if (FilteredLogger::Logger* logger = Instance()) logger->SetAutogenerateCategories(value);
}

void Log::AddConfig(const std::shared_ptr<FilteredLogger::ILoggerOutputConfig>& config) {
  if (FilteredLogger::Logger* logger = Instance()) logger->AddConfig(config);
}

void Log::RemoveConfig(const std::shared_ptr<FilteredLogger::ILoggerOutputConfig>& config) {
  if (FilteredLogger::Logger* logger = Instance()) logger->RemoveConfig(config);
}

}  // namespace Velmarin
