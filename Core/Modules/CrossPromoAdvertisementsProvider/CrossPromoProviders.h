#pragma once
// The cross-promotion providers of the full-screen formats and of the More Games catalogue
// (CrossPromoProviderBase.h): the ads layer's controllers find them by their provider
// contract and create them with their parameterless constructors.
//
// - `CrossPromoInterstitialProvider`: interstitial web-view ads, `InterstitialAdResult`.
// - `CrossPromoRewardedProvider`: rewarded web-view ads, `RewardedAdResult`; at the ad's end
//   the result is rewarded as the ad's closing decided (`Rewarded::GrantReward`).
// - `CrossPromoMoreGamesProvider`: the More Games catalogue, `MoreGamesResult`.
// - `CrossPromoBannerProvider`: web-view banners, `BannerAdResult`. A show with a banner ad
//   counts as showing once the show call returned (the banner's own report comes later);
//   without one it stays a failed show. `Hide` hides the banner it holds and, asked while a
//   show is still completing, hides the banner again once it reports itself shown; `Destroy`
//   unloads it.

#include <memory>
#include <string>

#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviderBase.h"
#include "Core/Modules/CrossPromoAdvertisementsProvider/MoreGames/MoreGamesResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IDestroyableAdProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IHideableAdProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"

namespace Velmarin::CrossPromo {

class CrossPromoInterstitialProvider : public CrossPromoProviderBase<Advertisements::IInterstitialAdResult> {
 public:
  CrossPromoInterstitialProvider() = default;
  ~CrossPromoInterstitialProvider() override = default;

 protected:
  AdUnit Unit() const override { return AdUnit::Interstitial; }
  std::shared_ptr<Advertisements::IInterstitialAdResult> CreateResult(const std::string& placement) override;
};

class CrossPromoRewardedProvider : public CrossPromoProviderBase<Advertisements::IRewardedAdResult> {
 public:
  CrossPromoRewardedProvider() = default;
  ~CrossPromoRewardedProvider() override = default;

 protected:
  AdUnit Unit() const override { return AdUnit::Rewarded; }
  std::shared_ptr<Advertisements::IRewardedAdResult> CreateResult(const std::string& placement) override;
  void OnHiddenHandler() override;
};

class CrossPromoMoreGamesProvider : public CrossPromoProviderBase<IMoreGamesAdResult> {
 public:
  CrossPromoMoreGamesProvider() = default;
  ~CrossPromoMoreGamesProvider() override = default;

 protected:
  AdUnit Unit() const override { return AdUnit::MoreGames; }
  std::shared_ptr<IMoreGamesAdResult> CreateResult(const std::string& placement) override;
};

class CrossPromoBannerProvider : public CrossPromoProviderBase<Advertisements::IBannerAdResult>,
                                 public virtual Advertisements::IHideableAdProvider,
                                 public virtual Advertisements::IDestroyableAdProvider {
 public:
  CrossPromoBannerProvider() = default;
  ~CrossPromoBannerProvider() override = default;

  void Show(const std::string& placement) override;
  void Hide() override;
  void Destroy() override;

  bool HideRequested() const { return hideRequested_; }

 protected:
  AdUnit Unit() const override { return AdUnit::Banner; }
  std::shared_ptr<Advertisements::IBannerAdResult> CreateResult(const std::string& placement) override;
  void OnAdShownHandler() override;

 private:
  bool hideRequested_ = false;
};

}  // namespace Velmarin::CrossPromo
