#pragma once
// The type registration of the module "Velmarin.Firebase.Crashlytics": the crash-reporting
// service on Android (which requires the analytics service).
//
// Program wiring: ProgramModules(): {Firebase::CrashlyticsModuleName,
// &Firebase::RegisterCrashlyticsTypes} after the analytics module.

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Firebase {

inline constexpr std::string_view CrashlyticsModuleName = "Velmarin.Firebase.Crashlytics";

void RegisterCrashlyticsTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Firebase
