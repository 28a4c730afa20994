/*
 * Fills the tester page from the attribution service, looked up anew on each call; the value is
 * the device id, even after ChangeUserId set another id.
 */
#include "Core/Modules/LevelplayUserJourney/TesterGUIFoldouts/UserJourneyFoldout.h"

#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"

namespace Velmarin::Advertisements::UserJourney {

void UserJourneyFoldout::FillContent(TesterGUI::IElementFactory& factory) {
  if (const auto attribution = Core::GetService<Attribution::IAttributionService>()) {
    factory.AddCopiableValue("User Id", attribution->UniqueDeviceId());
  }
}

}  // namespace Velmarin::Advertisements::UserJourney
