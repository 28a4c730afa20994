#pragma once
// The logger's output-configuration loader of the configurator: it hands the logger the
// configurator's node (read from the loaded configuration, defaults when it has none) and
// raises its change event (node, node) when a remote patch updated the node, so that the
// logger reads the node again. Inside the engine's editor it gives nothing and the built-in
// output stays.
//
// Registered after the built-in loader, from the program's registration code:
//
//   LoggerOutputInitializer::RegisterLoader<LoggerConfiguratorOutputLoader>();
//
// The node is kept in one place shared by every instance (`LoggerOutputConfig()`).

#include <memory>

#include "Core/Modules/Logger/ILoggerOutputConfigLoader.h"
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorConfigNode.h"

namespace Velmarin::FilteredLoggerConfigurator {

class LoggerConfiguratorOutputLoader : public FilteredLogger::ILoggerOutputConfigLoader {
 public:
  // The engine stand-in has no editor yet: by default the loader runs as on a device.
  explicit LoggerConfiguratorOutputLoader(bool runningInEditor = false);
  ~LoggerConfiguratorOutputLoader() override;
  LoggerConfiguratorOutputLoader(const LoggerConfiguratorOutputLoader&) = delete;
  LoggerConfiguratorOutputLoader& operator=(const LoggerConfiguratorOutputLoader&) = delete;

  System::EventToken AddLoggerOutputConfigChangedFrom(ConfigChangedHandler handler) override;
  void RemoveLoggerOutputConfigChangedFrom(System::EventToken token) override;
  // The held node's release `autogenerateCategories`; false when no node is held.
  bool AutogenerateCategories() const override;
  // Reads the node from the loaded configuration, holds it and follows its updates.
  std::shared_ptr<FilteredLogger::ILoggerOutputConfig> Load() override;

  // The node last loaded by any instance; null before the first load (and in the editor).
  static std::shared_ptr<LoggerConfiguratorConfigNode> LoggerOutputConfig();

 private:
  void Unsubscribe();
  void OnNodeUpdatedExternally();

  bool runningInEditor_;
  ConfigChangedEvent loggerOutputConfigChangedFrom_;
  std::shared_ptr<LoggerConfiguratorConfigNode> subscribedNode_;
  System::EventToken nodeToken_ = 0;
};

}  // namespace Velmarin::FilteredLoggerConfigurator
