/*
 * Presents the More Games page as an ad, but leaves opening the view to the More Games controller.
 * Show only checks that the ad is still usable and that a controller exists before handing over.
 */
#include "Core/Modules/CrossPromo/WebView/MoreGames.h"

#include "Core/Modules/CrossPromo/Controllers/MoreGamesController.h"
#include "Core/Modules/CrossPromo/Model/DisplayedAdInfo.h"
#include "Core/Modules/CrossPromo/WebView/AndroidCallbackHandler.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::CrossPromo {

MoreGames::MoreGames() : uid_(NewAdIdentifier()) {}

std::shared_ptr<IAdInfo> MoreGames::DisplayedAdInfo() const {
  Log::Warning("More Games do not support DisplayedAdInfo.");
  // An empty record instead of null, so a caller can read it without a check.
  return std::make_shared<CrossPromo::DisplayedAdInfo>();
}

void MoreGames::Show() {
  if (isDestroyed_) {
    Exceptions::Throw(System::SystemException("Ad is already destroyed, cannot reuse"));
    // Needed because Exceptions::Throw may return without throwing.
    return;
  }
  const auto controller = MoreGamesController::Instance();
  if (!controller) {
    Log::Error("[MoreGamesController] The controller is not set, More Games cannot be shown.");
    // Raised so that a caller waiting for an outcome gets one even though no view is opened.
    showFailed_.Invoke();
    return;
  }
  controller->ShowMoreGames();
}

void MoreGames::AddTrackingParam(const std::string&, const std::string&) {
  Log::Warning("More Games do not support additional parameters.");
}

}  // namespace Velmarin::CrossPromo
