#pragma once
// The mediation network's banner at the bottom of the screen.
//
// - Always ready for the controller: after the first preparation `Prepare` does not load
//   again. Preparing loads a standard banner and hides it at once (a loaded banner stays
//   invisible until shown).
// - A show displays a loaded banner (Showing); without one it queues itself once and loads
//   (a second show while the load runs does nothing); the load then shows it.
// - `Hide()` hides the banner (Hidden) and marks that a load completing afterwards hides it
//   again; `Destroy()` drops the loaded banner (Hidden), so the next show loads a new one.
// - A failed load reports ShowFailed (banners have no separate prepare failure).

#include <memory>
#include <string>

#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayProviderBase.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IDestroyableAdProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IHideableAdProvider.h"

namespace Velmarin::Advertisements::LevelPlay {

class LevelPlayBannerProvider : public LevelPlayProviderBase<IBannerAdResult>,
                                public virtual IHideableAdProvider,
                                public virtual IDestroyableAdProvider {
 public:
  LevelPlayBannerProvider() = default;
  ~LevelPlayBannerProvider() override;

  bool IsReady() const override { return true; }
  void Hide() override;
  void Destroy() override;

  bool BannerLoaded() const { return bannerLoaded_; }
  bool ShowAfterLoad() const { return showAfterLoad_; }
  bool HideRequested() const { return hideRequested_; }

  // The SDK's callbacks.
  void OnAdLoadedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdLoadFailedEvent(const LevelPlaySDK::IronSourceError& error);
  void OnAdClickedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdScreenPresentedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdScreenDismissedEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo);
  void OnAdLeftApplicationEvent(const LevelPlaySDK::LevelPlayAdInfo& adInfo);

 protected:
  std::shared_ptr<IBannerAdResult> CreateResult(const std::string& placement) override;
  void PrepareInternal(const std::string& placement) override;
  void ShowInternal(const std::string& placement) override;
  void BindEvents() override;
  void UnbindEvents() override;

 private:
  bool bannerLoaded_ = false;
  bool showAfterLoad_ = false;
  bool hideRequested_ = false;
};

}  // namespace Velmarin::Advertisements::LevelPlay
