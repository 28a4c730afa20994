#pragma once
// Finds the output-configuration loaders of the program and hands their configurations to
// the logger when it is created; afterwards it follows the loaders' change events.
//
// Loaders are registered explicitly, in a fixed order: the built-in loader first, then
// those that modules add from the program's registration code, before the first log:
//
//   LoggerOutputInitializer::RegisterLoader<LoggerConfiguratorOutputLoader>();
//
// A loader registered after the process-wide logger exists is not seen by it. A loader
// whose factory or Load() throws is skipped (reported on the engine console).

#include <functional>
#include <memory>
#include <vector>

#include "Core/Modules/Logger/ILoggerOutputConfigLoader.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::FilteredLogger {

class Logger;

class LoggerOutputInitializer {
 public:
  using LoaderFactory = std::function<std::shared_ptr<ILoggerOutputConfigLoader>()>;

  // Appends a loader factory to the program's list.
  static void RegisterLoader(LoaderFactory factory);
  template <class T>
    requires std::is_base_of_v<ILoggerOutputConfigLoader, T> && std::is_default_constructible_v<T>
  static void RegisterLoader() {
    RegisterLoader([] { return std::make_shared<T>(); });
  }
  // One instance of every registered loader, in registration order (a factory that throws
  // or gives nothing is skipped).
  static std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> CreateRegisteredLoaders();

  LoggerOutputInitializer(Logger& logger, std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders);
  ~LoggerOutputInitializer();
  LoggerOutputInitializer(const LoggerOutputInitializer&) = delete;
  LoggerOutputInitializer& operator=(const LoggerOutputInitializer&) = delete;

  // Subscribes to every loader and adds each loader's configuration to the logger; sets
  // the logger's AutogenerateCategories (true when there is no loader at all).
  void Initialize();

  const std::vector<std::shared_ptr<ILoggerOutputConfigLoader>>& Loaders() const { return loaders; }

 private:
  void OnLoggerOutputConfigChanged(const std::shared_ptr<ILoggerOutputConfig>& newConfig,
                                   const std::shared_ptr<ILoggerOutputConfig>& oldConfig);

  std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders;
  std::vector<System::EventToken> tokens_;  // one per loader
  Logger& logger;
};

}  // namespace Velmarin::FilteredLogger
