/*
 * Collects loader factories in a process-wide list, makes one loader from each, and feeds the
 * loaders' configurations to a logger. Initialize subscribes and loads once; from then on change
 * events swap configurations in the logger, and the destructor ends the subscriptions. The logger
 * is held by reference and must outlive this object.
 */
#include "Core/Modules/Logger/LoggerOutputInitializer.h"

#include <exception>
#include <mutex>
#include <string>

#include "Core/Modules/Logger/BuiltInOutputConfigLoader.h"
#include "Core/Modules/Logger/Logger.h"
#include "Platform/Engine/Debug.h"

namespace Velmarin::FilteredLogger {

namespace {
struct LoaderList {
  std::mutex mutex;
  std::vector<LoggerOutputInitializer::LoaderFactory> factories{
      [] { return std::make_shared<BuiltInOutputConfigLoader>(); }};
};

LoaderList& Registered() {
  static LoaderList list;
  return list;
}

// Call this only inside a catch block: it rethrows the exception in flight to learn its type, and
// a bare throw with none active terminates the program.
std::string CurrentErrorText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}
}  // namespace

void LoggerOutputInitializer::RegisterLoader(LoaderFactory factory) {
  if (!factory) return;
  auto& list = Registered();
  std::lock_guard lock(list.mutex);
  list.factories.push_back(std::move(factory));
}

std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> LoggerOutputInitializer::CreateRegisteredLoaders() {
  std::vector<LoaderFactory> factories;
  {
    auto& list = Registered();
    std::lock_guard lock(list.mutex);
    // Works on a copy, so a factory that registers another loader neither deadlocks nor disturbs
    // the loop; the newcomer is missing from this round.
    factories = list.factories;
  }
  std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders;
  for (const auto& factory : factories) {
    try {
      if (auto loader = factory()) loaders.push_back(std::move(loader));
    } catch (...) {
      // A loader that cannot be made is skipped; the others still load.
    }
  }
  return loaders;
}

LoggerOutputInitializer::LoggerOutputInitializer(Logger& owner,
                                                 std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> found)
    : loaders(std::move(found)), logger(owner) {
  // Later loops call through each pointer unchecked, so nulls go here, before tokens are matched
  // to loaders by index.
  std::erase(loaders, nullptr);
}

LoggerOutputInitializer::~LoggerOutputInitializer() {
  // Without a call to Initialize there are no tokens and nothing is removed. The subscribed
  // callbacks capture this object, so they must not outlive it.
  for (std::size_t i = 0; i < tokens_.size(); ++i) {
    if (tokens_[i] != 0) loaders[i]->RemoveLoggerOutputConfigChangedFrom(tokens_[i]);
  }
}

void LoggerOutputInitializer::Initialize() {
  if (loaders.empty()) {
    logger.SetAutogenerateCategories(true);
    return;
  }
  bool autogenerate = false;
  // Zero marks a loader without a subscription, which the destructor skips.
  tokens_.assign(loaders.size(), 0);
  for (std::size_t i = 0; i < loaders.size(); ++i) {
    const auto& loader = loaders[i];
    // Subscribing comes before loading, so a loader whose Load throws or returns null can still
    // deliver a configuration later through its event.
    tokens_[i] = loader->AddLoggerOutputConfigChangedFrom(
        [this](const std::shared_ptr<ILoggerOutputConfig>& newConfig,
               const std::shared_ptr<ILoggerOutputConfig>& oldConfig) {
          OnLoggerOutputConfigChanged(newConfig, oldConfig);
        });
    std::shared_ptr<ILoggerOutputConfig> config;
    try {
      config = loader->Load();
    } catch (...) {
      // The logger is still being made: report straight to the engine console and go on
      // with the other loaders.
      ::Engine::Debug::LogError("Logger output config loader '" + loader->GetType().FullName() +
                                "' failed to load its config: " + CurrentErrorText());
      continue;
    }
    if (!config) continue;
    logger.AddConfig(config);
    // One loader asking for it is enough: false, true, false gives true. Here a loader counts only
    // if it gave a configuration.
    autogenerate |= loader->AutogenerateCategories();
  }
  logger.SetAutogenerateCategories(autogenerate);
}

void LoggerOutputInitializer::OnLoggerOutputConfigChanged(const std::shared_ptr<ILoggerOutputConfig>& newConfig,
                                                          const std::shared_ptr<ILoggerOutputConfig>& oldConfig) {
  // The old configuration leaves before the new one enters; either may be null, which makes the
  // change a pure addition or removal.
  if (oldConfig) logger.RemoveConfig(oldConfig);
  if (newConfig) logger.AddConfig(newConfig);
  bool autogenerate = false;
  // Recomputed over all loaders, since the flag is shared and one loader's change cannot tell what
  // the others want.
  for (const auto& loader : loaders) autogenerate |= loader->AutogenerateCategories();
  logger.SetAutogenerateCategories(autogenerate);
}

}  // namespace Velmarin::FilteredLogger
