#pragma once
// The type registration of the module "Velmarin.Firebase.RemoteConfig": the back-end contract,
// its Android back end and the remote-configuration service (which requires the analytics
// service). `InstallRemoteConfigHandlerBackends()` connects the core's remote-config handler
// (`FirebaseRemoteConfigHandler`) to the process's analytics and remote-configuration back
// ends: each handler the core makes takes them when it is made (a program without them gets a
// handler that cannot be made, which the core logs and starts without).
//
// Program wiring: ProgramModules(): {Firebase::RemoteConfigModuleName,
// &Firebase::RegisterRemoteConfigTypes} after the analytics module; InstallProgram():
// Firebase::InstallRemoteConfigHandlerBackends().

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Firebase {

inline constexpr std::string_view RemoteConfigModuleName = "Velmarin.Firebase.RemoteConfig";

void RegisterRemoteConfigTypes(System::TypeRegistrar& r);

void InstallRemoteConfigHandlerBackends();

}  // namespace Velmarin::Firebase
