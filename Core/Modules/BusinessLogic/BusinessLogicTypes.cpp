/*
 * Registers the module's four types with the runtime under their full names and attaches the
 * attributes that order the two services at start. The names in the ordering lists are taken from
 * the interface types themselves, so they follow a type's registered name and need no second edit
 * here.
 */
#include "Core/Modules/BusinessLogic/BusinessLogicTypes.h"

#include <string>
#include <vector>

#include "Core/Modules/BusinessLogic/AttributionLogicService.h"
#include "Core/Modules/BusinessLogic/BusinessLogicConfigNode.h"
#include "Core/Modules/BusinessLogic/BusinessLogicService.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceInitializationConfigurationAttribute.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IFacebookService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseRemoteConfigService.h"

namespace Velmarin::BusinessLogic {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<ThresholdCalculatorConfiguration>("Velmarin.BusinessLogic.ThresholdCalculatorConfiguration");
  r.Class<BusinessLogicConfigNode>("Velmarin.BusinessLogic.BusinessLogicConfigNode").Base<Config::ConfigNode>();
  // Ordering and requirement are separate: the three services named here come first, while the
  // empty `RequiredServicesAttribute` means that a missing one does not prevent the start.
  // `Initialize` therefore checks each service it looks up.
  r.Class<BusinessLogicService>("Velmarin.BusinessLogic.BusinessLogicService")
      .Base<CoreService>()
      .Implements<IBusinessLogicService>()
      .With<InitializeAfterServicesAttribute>(std::vector<std::string>{
          System::Type::Of<Attribution::IAttributionService>().FullName(),
          System::Type::Of<Facebook::IFacebookService>().FullName(),
          System::Type::Of<Firebase::IFirebaseRemoteConfigService>().FullName(),
      })
      .With<RequiredServicesAttribute>()
      .With<Initialization::ServiceInitializationConfigurationAttribute>(true);
  // Needs only attribution ahead of it, again as an order and not as a requirement. It is
  // registered without a service interface.
  r.Class<AttributionLogicService>("Velmarin.BusinessLogic.AttributionLogicService")
      .Base<CoreService>()
      .With<InitializeAfterServicesAttribute>(
          std::vector<std::string>{System::Type::Of<Attribution::IAttributionService>().FullName()})
      .With<RequiredServicesAttribute>();
}

}  // namespace Velmarin::BusinessLogic
