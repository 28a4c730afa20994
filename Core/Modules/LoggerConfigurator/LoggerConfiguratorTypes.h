#pragma once
// The type registration of the module "Velmarin.FilteredLoggerConfigurator": the
// configurator's node, settings, loader, service and its slot contract.
//
// The node names its output class by full type name: the logger's own module registration
// (Core/Modules/Logger/LoggerTypes.h) must come before this one.
//
// Program wiring (before the first log):
//   ProgramModules(): {FilteredLogger::ModuleName, &FilteredLogger::RegisterTypes}
//                     right after {"Velmarin.EngineToolkit", ...}, then
//                     {FilteredLoggerConfigurator::ModuleName, &FilteredLoggerConfigurator::RegisterTypes}
//                     right after {ServicesFacade::ModuleName, ...} (the slot contract extends
//                     ICoreService and the service starts before the frame host, which waits for it);
//   FilteredLoggerConfigurator::RegisterOutputLoader();   // once, at start, before the first log

#include <string_view>

#include "Core/Modules/Logger/LoggerTypes.h"
#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::FilteredLoggerConfigurator {

inline constexpr std::string_view ModuleName = "Velmarin.FilteredLoggerConfigurator";

void RegisterTypes(System::TypeRegistrar& r);
// Adds the configurator's loader to the logger's loaders (after the built-in one).
void RegisterOutputLoader();

}  // namespace Velmarin::FilteredLoggerConfigurator
