/*
 * Registers the module's three types under their full names and attaches startup metadata to the
 * service. The node and the listener are declared with their base classes only, while the service
 * also gets its interface and two lists of type names: the services it requires and those it is
 * initialized after.
 */
#include "Core/Modules/AppsflyerSdk/AppsflyerSdkTypes.h"

#include <string>
#include <vector>

#include "Core/Modules/AppsflyerSdk/AppsFlyerConfigNode.h"
#include "Core/Modules/AppsflyerSdk/AppsFlyerListener.h"
#include "Core/Modules/AppsflyerSdk/AppsFlyerService.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/IAdvertisingIdService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseMessagingService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Metadata/IApplicationMetadataService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"

namespace Velmarin::Attribution {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<AppsFlyerConfigNode>("Velmarin.Attribution.AppsFlyerConfigNode").Base<Config::ConfigNode>();
  r.Class<AppsFlyerListener>("Velmarin.Attribution.AppsFlyerListener").Base<::Engine::ScriptBehaviour>();
  // The Firebase services appear only in the ordering list: AppsFlyerService checks for a null
  // IFirebaseService and works without it. When it is present it should be up first, because a
  // start during Initialize asks it for the app instance id.
  r.Class<AppsFlyerService>("Velmarin.Attribution.AppsFlyerService")
      .Base<CoreService>()
      .Implements<IAttributionService>()
      .With<RequiredServicesAttribute>(std::vector<std::string>{
          System::Type::Of<Privacy::IConsentService>().FullName(),
          System::Type::Of<AdvertisingId::IAdvertisingIdService>().FullName(),
          System::Type::Of<Metadata::IApplicationMetadataService>().FullName(),
      })
      .With<InitializeAfterServicesAttribute>(std::vector<std::string>{
          System::Type::Of<Firebase::IFirebaseService>().FullName(),
          System::Type::Of<Firebase::IFirebaseMessagingService>().FullName(),
      });
}

}  // namespace Velmarin::Attribution
