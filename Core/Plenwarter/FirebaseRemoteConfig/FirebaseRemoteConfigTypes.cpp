#include "Core/Plenwarter/FirebaseRemoteConfig/FirebaseRemoteConfigTypes.h"

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseService.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/FirebaseRemoteConfigHandler.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/Android/AndroidFirebaseRemoteConfig.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/FirebaseRemoteConfigService.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/FirebaseRemoteConfigWrapper.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/IFirebaseRemoteConfig.h"
#include "Core/Plenwarter/FirebaseSdk/FirebaseWrapper.h"

namespace Velmarin::Firebase {

void RegisterRemoteConfigTypes(System::TypeRegistrar& r) {
  r.Interface<IFirebaseRemoteConfig>("Velmarin.Firebase.IFirebaseRemoteConfig");
  r.Class<AndroidFirebaseRemoteConfig>("Velmarin.Firebase.AndroidFirebaseRemoteConfig").Implements<IFirebaseRemoteConfig>();
  r.Class<FirebaseRemoteConfigService>("Velmarin.Firebase.FirebaseRemoteConfigService")
      .Base<CoreService>()
      .Implements<IFirebaseRemoteConfigService>()
      .With<RequiredServicesAttribute>(std::vector<std::string>{System::Type::Of<IFirebaseService>().FullName()});
}

void InstallRemoteConfigHandlerBackends() {
  FirebaseRemoteConfigHandler::SetBackendsLookup([] {
    // Both back ends are taken now, as the handler is made; a missing one fails the making.
    const auto analytics = FirebaseWrapper::Firebase();
    const auto remoteConfig = FirebaseRemoteConfigWrapper::FirebaseRemoteConfig();
    FirebaseRemoteConfigHandler::Backends backends;
    // The service class forwards every member to the process's back end, so an instance of
    // it that the core never starts is the handler's view of that back end.
    backends.remoteConfig = std::make_shared<FirebaseRemoteConfigService>();
    backends.initializeAnalytics = [analytics] { analytics->Initialize(); };
    backends.initializeRemoteConfig = [remoteConfig] { remoteConfig->Initialize(); };
    return backends;
  });
}

}  // namespace Velmarin::Firebase
