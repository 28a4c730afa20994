#pragma once
// The type registration of the module "Velmarin.FilteredLoggerConfigurator": the
// configurator's node, settings, loader, service and its slot contract.
//
// The logger module registers no types of its own, yet the node names its output class by
// full type name: `RegisterFilteredLoggerTypes` is the logger's module record
// ("Velmarin.FilteredLogger": the two outputs, the category filter and the severity flags).
//
// Program wiring (before the first log):
//   ProgramModules(): {FilteredLogger::ModuleName, &FilteredLoggerConfigurator::RegisterFilteredLoggerTypes}
//                     right after {"Velmarin.EngineToolkit", ...}, then
//                     {FilteredLoggerConfigurator::ModuleName, &FilteredLoggerConfigurator::RegisterTypes}
//                     right after {ServicesFacade::ModuleName, ...} (the slot contract extends
//                     ICoreService and the service starts before the frame host, which waits for it);
//   FilteredLoggerConfigurator::RegisterOutputLoader();   // once, at start, before the first log

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::FilteredLogger {
inline constexpr std::string_view ModuleName = "Velmarin.FilteredLogger";
}  // namespace Velmarin::FilteredLogger

namespace Velmarin::FilteredLoggerConfigurator {

inline constexpr std::string_view ModuleName = "Velmarin.FilteredLoggerConfigurator";

void RegisterFilteredLoggerTypes(System::TypeRegistrar& r);
void RegisterTypes(System::TypeRegistrar& r);
// Adds the configurator's loader to the logger's loaders (after the built-in one).
void RegisterOutputLoader();

}  // namespace Velmarin::FilteredLoggerConfigurator
