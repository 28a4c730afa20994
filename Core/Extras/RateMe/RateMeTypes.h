#pragma once
// The type registration of the module "Velmarin.RateMe": the review prompt on Android.
//
// Program wiring: ProgramModules(): {RateMe::ModuleName, &RateMe::RegisterTypes}.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::RateMe {

inline constexpr std::string_view ModuleName = "Velmarin.RateMe";

void RegisterTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::RateMe
