#include "Core/Modules/CrossPromoAdvertisementsProvider/MoreGames/MoreGamesController.h"

#include "Core/Modules/Logger/Log.h"

namespace Velmarin::Advertisements::MoreGames {

std::shared_ptr<IHideableAdProvider> MoreGamesController::HideableAdProvider() const {
  return std::dynamic_pointer_cast<IHideableAdProvider>(CurrentProvider());
}

void MoreGamesController::OnAdEvent(const FullscreenAdShownEvent&) {
  wasShown_ = State() == AdState::Showing;
  if (!wasShown_) return;
  if (const auto hideable = HideableAdProvider()) {
    hideable->Hide();
    return;
  }
  // Nothing to hide it with: the view stays, so there is nothing to bring back either.
  Log::InfoFormat("[{0}:{1}:{2}] The current provider cannot be hidden, More Games stays on screen", Tag, ClassName(),
                  "OnAdEvent");
  wasShown_ = false;
}

void MoreGamesController::OnAdEvent(const FullscreenAdHiddenEvent&) {
  if (wasShown_) Show(currentPlacement_);
}

}  // namespace Velmarin::Advertisements::MoreGames
