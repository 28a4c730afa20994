#pragma once
// The type registration of the module "Velmarin.Assets": the cache's sidecar record, the
// "CoreAssets" configuration, the asset requests, and the assets service with its slot.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Assets {

inline constexpr std::string_view ModuleName = "Velmarin.Assets";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Assets
