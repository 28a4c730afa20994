#pragma once
// The type registration of the module "Tarnvik.Quorvane": the static SDK facade's component.
//
// Program wiring: ProgramModules(): {Tarnvik::Quorvane::ModuleName, &Tarnvik::Quorvane::RegisterTypes}.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Tarnvik::Quorvane {

inline constexpr std::string_view ModuleName = "Tarnvik.Quorvane";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Tarnvik::Quorvane
