#pragma once
// The core service behind ILoggerConfiguratorService: it depends on no service, starts at
// once and always succeeds, and exposes the node held by the output loader. It keeps no
// state: stopping it changes nothing in the logger.

#include <memory>

#include "Core/Modules/Foundation/Services/AsyncCoreService.h"
#include "Core/Modules/LoggerConfigurator/ILoggerConfiguratorService.h"

namespace Velmarin::FilteredLoggerConfigurator {

class LoggerConfiguratorService : public AsyncCoreService, public virtual Logging::ILoggerConfiguratorService {
 public:
  LoggerConfiguratorService() = default;
  ~LoggerConfiguratorService() override = default;

  std::shared_ptr<FilteredLogger::ILoggerOutputConfig> LoggerOutputConfig() const override;

 protected:
  void Initialize(InitializeCallback callback) override { callback(true); }
  void Deinitialize(DeinitializeCallback callback) override { callback(); }
};

}  // namespace Velmarin::FilteredLoggerConfigurator
