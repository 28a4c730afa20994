/*
 * Describes the service, its config node and the unit entry to the type registry. The full names,
 * base and interfaces given here are what descriptor-based lookups and checks work with, and the
 * attributes on the service carry its start declarations.
 */
#include "Core/Modules/Advertisements/Service/ServiceTypes.h"

#include <string>
#include <vector>

#include "Core/Modules/Advertisements/Service/AdvertisementsAdUnitConfiguration.h"
#include "Core/Modules/Advertisements/Service/AdvertisementsConfigNode.h"
#include "Core/Modules/Advertisements/Service/AdvertisementsService.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Core/Modules/ServicesFacade/Interfaces/UserJourney/IUserJourneyService.h"

namespace Velmarin::Advertisements {

void RegisterServiceTypes(System::TypeRegistrar& r) {
  r.Class<AdvertisementsAdUnitConfiguration>("Velmarin.Advertisements.AdvertisementsAdUnitConfiguration");
  // The declared base lets the registry see the class as a config node; C++ inheritance alone is
  // not visible to it.
  r.Class<AdvertisementsConfigNode>("Velmarin.Advertisements.AdvertisementsConfigNode").Base<Config::ConfigNode>();
  // The names in the start-order list are taken from the interfaces' descriptors, not written as
  // literals, so they follow the names those interfaces are registered under.
  // RequiredServicesAttribute gets no arguments: the four services affect the order only.
  r.Class<AdvertisementsService>("Velmarin.Advertisements.AdvertisementsService")
      .Implements<IAdvertisementsService, IAdUnitControllerHost>()
      .With<InitializeAfterServicesAttribute>(std::vector<std::string>{
          System::Type::Of<Engine::IBehaviourHostService>().FullName(),
          System::Type::Of<Attribution::IAttributionService>().FullName(),
          System::Type::Of<Privacy::IConsentService>().FullName(),
          System::Type::Of<UserJourney::IUserJourneyService>().FullName(),
      })
      .With<RequiredServicesAttribute>();
}

}  // namespace Velmarin::Advertisements
