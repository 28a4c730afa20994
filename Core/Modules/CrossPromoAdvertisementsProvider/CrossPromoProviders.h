#pragma once
// The cross-promotion providers of the full-screen formats and of the More Games catalogue
// (CrossPromoProviderBase.h): the ads layer's controllers find them by their provider
// contract and create them with their parameterless constructors.
//
// - `CrossPromoInterstitialProvider`: interstitial web-view ads, `InterstitialAdResult`.
// - `CrossPromoRewardedProvider`: rewarded web-view ads, `RewardedAdResult`; at the ad's end
//   the result is rewarded as the ad's closing decided (`Rewarded::GrantReward`).
// - `CrossPromoMoreGamesProvider`: the More Games catalogue, `MoreGamesResult`.

#include <memory>
#include <string>

#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviderBase.h"
#include "Core/Modules/CrossPromoAdvertisementsProvider/MoreGames/MoreGamesResult.h"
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

}  // namespace Velmarin::CrossPromo
