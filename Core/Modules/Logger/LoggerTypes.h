#pragma once
// The type registration of the logger's module "Velmarin.FilteredLogger": the two outputs
// (configuration names them by full type name), the category filter and the severity flags.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::FilteredLogger {

inline constexpr std::string_view ModuleName = "Velmarin.FilteredLogger";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::FilteredLogger
