#pragma once
// The logger configurator's service contract, a configurable slot of the core
// ("servicesFacade/servicesConfig/loggerConfiguratorServiceType", default
// "Velmarin.FilteredLoggerConfigurator.LoggerConfiguratorService"; a failed start fails the
// core). Its one operation gives the configurator's output configuration.

#include <memory>

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/Logger/ILoggerOutputConfig.h"

namespace Velmarin::Logging {

class ILoggerConfiguratorService : public virtual ICoreService {
 public:
  ~ILoggerConfiguratorService() override = default;
  // The node the logger loaded; null in the engine's editor or before the logger loaded it.
  virtual std::shared_ptr<FilteredLogger::ILoggerOutputConfig> LoggerOutputConfig() const = 0;
};

// The obsolete predecessor of ILoggerConfiguratorService; nothing implements it.
class ILoggerConfiguratorModule : public virtual ICoreService {
 public:
  ~ILoggerConfiguratorModule() override = default;
};

}  // namespace Velmarin::Logging
