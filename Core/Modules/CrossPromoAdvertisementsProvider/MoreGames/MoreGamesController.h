#pragma once
// The More Games unit of the ads layer ("Velmarin.Advertisements.MoreGames.MoreGamesController"):
// the ads layer's generic controller over `IMoreGamesAdResult`, which the advertisements
// service creates with the other unit controllers, plus one behaviour: the More Games view
// makes way for a full-screen ad and comes back after it.
//
// - A full-screen ad begins (FullscreenAdShownEvent): `WasShown()` = the unit is Showing;
//   when it is, the current provider is hidden. A provider that cannot be hidden (the
//   cross-promotion More Games provider cannot) leaves its view on screen: the unit says so
//   and does not show it again afterwards (`WasShown()` false).
// - The full-screen ad ends (FullscreenAdHiddenEvent): when `WasShown()`, the unit shows
//   again for the placement of its last show. `WasShown()` is kept until the next begin.
//
//   auto moreGames = MoreGamesAdvertisementServiceExtensions::GetCrossPromoMoreGamesController(*ads);
//   if (moreGames) moreGames->Show([](std::shared_ptr<IMoreGamesAdResult> r) { ... }, "main_menu");
//
// Main thread (the event bus raises there).

#include <memory>

#include "Core/Modules/Advertisements/Controllers/AdUnitController.h"
#include "Core/Modules/CrossPromoAdvertisementsProvider/MoreGames/MoreGamesResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/FullscreenAdHiddenEvent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/FullscreenAdShownEvent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/IAdEventHandler.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IHideableAdProvider.h"

namespace Velmarin::Advertisements::MoreGames {

using CrossPromo::IMoreGamesAdResult;

// The controller contract of the More Games unit; nothing of its own.
class ICrossPromoMoreGamesController : public virtual IAdUnitController<IMoreGamesAdResult> {
 public:
  ~ICrossPromoMoreGamesController() override = default;
};

class MoreGamesController : public AdUnitController<IMoreGamesAdResult>,
                            public virtual ICrossPromoMoreGamesController,
                            public virtual IAdEventHandler<FullscreenAdShownEvent>,
                            public virtual IAdEventHandler<FullscreenAdHiddenEvent> {
 public:
  MoreGamesController() = default;
  ~MoreGamesController() override = default;

  void OnAdEvent(const FullscreenAdShownEvent& adEvent) override;
  void OnAdEvent(const FullscreenAdHiddenEvent& adEvent) override;

  // The current provider as a hideable one; null without a provider or when it cannot hide.
  std::shared_ptr<IHideableAdProvider> HideableAdProvider() const;
  // More Games stepped aside for the last full-screen ad and comes back at its end.
  bool WasShown() const { return wasShown_; }

 private:
  bool wasShown_ = false;
};

class MoreGamesAdvertisementServiceExtensions {
 public:
  MoreGamesAdvertisementServiceExtensions() = delete;

  // The More Games unit of the service; null when it has none or it is not this unit.
  static std::shared_ptr<ICrossPromoMoreGamesController> GetCrossPromoMoreGamesController(
      IAdvertisementsService& service) {
    return std::dynamic_pointer_cast<ICrossPromoMoreGamesController>(service.GetAdUnitController<IMoreGamesAdResult>());
  }
};

}  // namespace Velmarin::Advertisements::MoreGames
