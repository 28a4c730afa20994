#pragma once
// The type registration of the module "Velmarin.NativeUtilities": the module records.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::NativeUtilities {

inline constexpr std::string_view ModuleName = "Velmarin.NativeUtilities";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::NativeUtilities
