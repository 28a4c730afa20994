#pragma once
// The ad-unit controller of banners ("Velmarin.Advertisements.Banners.BannerController"): an
// AdUnitController<IBannerAdResult> whose show starts a refresh loop.
//
//   auto banner = AdvertisementsServiceExtensions::GetBannerController(*ads);
//   banner->Show("menu");     // a banner now, a freshly selected one every bannerRefreshTimeMs
//   banner->Hide();           // hidden, the loop stops; it stays hidden after fullscreen ads
//   banner->Destroy();        // released, the loop stops; it comes back after a fullscreen ad
//                             // when it was showing before
//
// - A pass of the loop selects a provider (the unit's selector, not immediate), shows it,
//   hides the other providers, closes the impression as Finished (the `Finished` event, the
//   selector's `OnFinished`, the result callbacks, the next preparation) and waits
//   `bannerRefreshTimeMs` of real time (25000 by default; a value of 0 or less is refused with
//   an error line and the default is used). A new show replaces the loop; a loop whose token
//   was cancelled ends after its running wait without showing again.
// - While a fullscreen ad is on screen (the event bus's FullscreenAdShownEvent until
//   FullscreenAdHiddenEvent) every banner is hidden and shows are only remembered; at the end
//   of the fullscreen ad the loop starts again with the current placement when a show was
//   requested and not revoked by `Hide`.
// - With `destroyBannersOnFocusLost`, losing the application's focus hides the banners and
//   regaining it shows the current provider again when it was showing or hidden.
// - The loop stops when the application quits, when the core is deinitialized and when the
//   controller is destroyed.
//
// Settings come from the host's IBannerSettingsSource when it has one, else from the
// advertisements service's configuration node. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Modules/Advertisements/Banner/IBannerSettingsSource.h"
#include "Core/Modules/Advertisements/Controllers/AdUnitController.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/FullscreenAdHiddenEvent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/FullscreenAdShownEvent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/IAdEventHandler.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerController.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Threading/CancellationToken.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"

namespace Velmarin::Advertisements::Banners {

class BannerController : public AdUnitController<IBannerAdResult>,
                         public virtual IBannerController,
                         public virtual IAdEventHandler<FullscreenAdShownEvent>,
                         public virtual IAdEventHandler<FullscreenAdHiddenEvent> {
 public:
  static constexpr const char* LogPreamble = "[Advertisements:BannerController]";

  // Where the controller finds the core's state and its frame host; the core's own unless a
  // test replaced them (an empty function stands for the core's).
  struct CoreAccess {
    std::function<bool()> isInitialized;
    std::function<std::shared_ptr<Velmarin::Engine::IBehaviourHostService>()> frameHost;
  };
  static void UseCoreAccess(CoreAccess access);

  BannerController();
  ~BannerController() override;

  // ---- IBannerController
  void Hide() override;
  void Destroy() override;

  // ---- The event bus
  void OnAdEvent(const FullscreenAdShownEvent& adEvent) override;
  void OnAdEvent(const FullscreenAdHiddenEvent& adEvent) override;

  // ---- What the controller keeps (tests and debug pages)
  int RefreshTime() const { return refreshTime; }
  bool WasBannerShown() const { return wasBannerShown; }
  bool DestroyBannersOnFocusLost() const { return destroyBannersOnFocusLost; }
  bool IsFullscreenAdShown() const { return isFullscrenAdShown; }
  // Whether a refresh loop holds a live token.
  bool IsRefreshing() const { return cts.has_value() && !cts->IsCancellationRequested(); }

 protected:
  void ShowInternal(const std::string& placement) override;

 private:
  System::Threading::Tasks::Task<void> SwapTimer(System::Threading::CancellationToken token, std::string placement);
  System::Threading::Tasks::Task<void> ShowBannerAsync(std::string placement, System::Threading::CancellationToken token);
  void HideExcluding(const Provider& toExclude);
  void HideProvider(const Provider& provider);
  void OnCoreReady();
  void OnApplicationFocus(bool hasFocus);
  void CancelAndUnsubscribe();
  void CancelLoop();

  int refreshTime = IBannerSettingsSource::DefaultBannerRefreshTimeMs;
  bool wasBannerShown = false;
  bool destroyBannersOnFocusLost = false;
  bool isFullscrenAdShown = false;
  std::optional<System::Threading::CancellationTokenSource> cts;

  // Subscriptions (removed when the controller goes).
  std::shared_ptr<Velmarin::Engine::IBehaviourHostService> frameHost_;
  System::EventToken quitToken_ = 0;
  System::EventToken focusToken_ = 0;
  System::EventToken coreReadyToken_ = 0;
  System::EventToken coreDeinitializedToken_ = 0;
};

}  // namespace Velmarin::Advertisements::Banners
