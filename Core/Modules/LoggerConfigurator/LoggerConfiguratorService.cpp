/*
 * Answers from the output loader's static holder, so the result is null until a loader's Load()
 * has stored a node.
 */
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorService.h"

#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorOutputLoader.h"

namespace Velmarin::FilteredLoggerConfigurator {

std::shared_ptr<FilteredLogger::ILoggerOutputConfig> LoggerConfiguratorService::LoggerOutputConfig() const {
  return LoggerConfiguratorOutputLoader::LoggerOutputConfig();
}

}  // namespace Velmarin::FilteredLoggerConfigurator
