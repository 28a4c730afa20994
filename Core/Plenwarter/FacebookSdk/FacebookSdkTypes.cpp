/*
 * Registers the module's classes under their runtime names, with their bases, interfaces and
 * start-up attributes. The service is ordered after the consent and advertising-id services
 * because its Initialize reads the consents at once.
 */
#include "Core/Plenwarter/FacebookSdk/FacebookSdkTypes.h"

#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/IAdvertisingIdService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Core/Plenwarter/FacebookSdk/FacebookConfigNode.h"
#include "Core/Plenwarter/FacebookSdk/FacebookService.h"
#include "Core/Plenwarter/FacebookSdk/TesterGUI/FacebookFoldout.h"

namespace Velmarin::Facebook {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<FacebookConfigNode>("Velmarin.Facebook.FacebookConfigNode").Base<Config::ConfigNode>();
  // The names come from the types through FullName(), so they follow a rename of the interfaces.
  // RequiredServicesAttribute is given no names: the list above sets an order only, and the
  // service itself handles an absent consent service by leaving the SDK off.
  r.Class<FacebookService>("Velmarin.Facebook.FacebookService")
      .Base<CoreService>()
      .Implements<IFacebookService>()
      .With<InitializeAfterServicesAttribute>(std::vector<std::string>{
          System::Type::Of<Privacy::IConsentService>().FullName(),
          System::Type::Of<AdvertisingId::IAdvertisingIdService>().FullName(),
      })
      .With<RequiredServicesAttribute>();
  r.Class<FacebookFoldout>("Velmarin.Facebook.FacebookFoldout").Implements<TesterGUI::ITesterGUIFoldout>();
}

}  // namespace Velmarin::Facebook
