/*
 * Describes the module's classes to the type registry in two separate steps, services and tester
 * page, so the page can be registered without the services.
 */
#include "Core/Modules/LevelplayUserJourney/LevelPlayUserJourneyTypes.h"

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/LevelplayUserJourney/AndroidLevelPlayUserJourneyService.h"
#include "Core/Modules/LevelplayUserJourney/LevelPlayUserJourneyService.h"
#include "Core/Modules/LevelplayUserJourney/TesterGUIFoldouts/UserJourneyFoldout.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"

namespace Velmarin::Advertisements::UserJourney {

void RegisterTypes(System::TypeRegistrar& r) {
  // The attribute takes its requirement as a list of full type names, hence the string made from
  // the interface's type.
  r.Class<AndroidLevelPlayUserJourneyService>("Velmarin.Advertisements.UserJourney.AndroidLevelPlayUserJourneyService")
      .Base<LevelPlayUserJourneyService>()
      .With<RequiredServicesAttribute>(std::vector<std::string>{System::Type::Of<Attribution::IAttributionService>().FullName()});
  // IUserJourneyService is stated here only; the Android entry reaches it through its base. No
  // requirement is declared, matching StartUserJourney, which copes without an attribution
  // service.
  r.Class<LevelPlayUserJourneyService>("Velmarin.Advertisements.UserJourney.LevelPlayUserJourneyService")
      .Base<CoreService>()
      .Implements<IUserJourneyService>();
}

void RegisterInterfaceTypes(System::TypeRegistrar& r) {
  r.Class<UserJourneyFoldout>("Velmarin.Advertisements.UserJourney.UserJourneyFoldout").Implements<TesterGUI::ITesterGUIFoldout>();
}

}  // namespace Velmarin::Advertisements::UserJourney
