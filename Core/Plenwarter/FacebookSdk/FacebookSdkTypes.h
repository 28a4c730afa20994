#pragma once
// The type registration of the module "Velmarin.Facebook": the social-network service, its
// node "facebook" and its result classes.
//
// Program wiring: ProgramModules(): {Facebook::ModuleName, &Facebook::RegisterTypes}.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Facebook {

inline constexpr std::string_view ModuleName = "Velmarin.Facebook";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Facebook
