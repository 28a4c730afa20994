#pragma once
// The type registration of the module "Velmarin.Privacy.Usercentrics": the consent view of
// the consent platform, its bridge and the Android bridge, the node "usercentrics" and the
// platform's answer.
//
// Program wiring: ProgramModules(): {Usercentrics::ModuleName, &Usercentrics::RegisterTypes}
// after {Privacy::ModuleName, ...}.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Privacy::Usercentrics {

inline constexpr std::string_view ModuleName = "Velmarin.Privacy.Usercentrics";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Privacy::Usercentrics
