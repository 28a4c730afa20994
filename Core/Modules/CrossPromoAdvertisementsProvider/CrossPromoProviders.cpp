#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviders.h"

#include "Core/Modules/CrossPromo/WebView/FullscreenAds.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/InterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/RewardedAdResult.h"

namespace Velmarin::CrossPromo {

std::shared_ptr<Advertisements::IInterstitialAdResult> CrossPromoInterstitialProvider::CreateResult(
    const std::string& placement) {
  return std::make_shared<Advertisements::InterstitialAdResult>(placement);
}

std::shared_ptr<Advertisements::IRewardedAdResult> CrossPromoRewardedProvider::CreateResult(const std::string& placement) {
  return std::make_shared<Advertisements::RewardedAdResult>(placement);
}

void CrossPromoRewardedProvider::OnHiddenHandler() {
  if (const auto rewarded = std::dynamic_pointer_cast<Rewarded>(currentAd_)) {
    CurrentResult()->SetWasRewarded(rewarded->GrantReward());
  }
  CrossPromoProviderBase::OnHiddenHandler();
}

std::shared_ptr<IMoreGamesAdResult> CrossPromoMoreGamesProvider::CreateResult(const std::string& placement) {
  return std::make_shared<MoreGamesResult>(placement);
}

}  // namespace Velmarin::CrossPromo
