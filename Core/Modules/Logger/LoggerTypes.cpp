/*
 * Registers the logger's types under fixed full names. Configuration refers to outputs by these
 * strings, so renaming one breaks the lookup of saved settings unless the old name stays known.
 */
#include "Core/Modules/Logger/LoggerTypes.h"

#include "Core/Modules/Logger/Config/CategoryConfig.h"
#include "Core/Modules/Logger/Output/ConsoleOutput.h"
#include "Core/Modules/Logger/Output/EngineOutput.h"

namespace Velmarin::FilteredLogger {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Enum<Severity>("Velmarin.FilteredLogger.Severity");
  r.Class<Config::CategoryConfig>("Velmarin.FilteredLogger.Config.CategoryConfig");
  r.Class<Output::EngineOutput>("Velmarin.FilteredLogger.Output.EngineOutput");
  r.Class<Output::ConsoleOutput>("Velmarin.FilteredLogger.Output.ConsoleOutput");
}

}  // namespace Velmarin::FilteredLogger
