/*
 * Supplies the concrete parts of the cross-promotion providers: each one makes the result object
 * of its format, while the shared base drives loading and showing. Rewarded and banner also wrap
 * base steps, to settle the reward and to reconcile hide requests with a show still under way.
 */
#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviders.h"

#include "Core/Modules/CrossPromo/WebView/FullscreenAds.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/BannerAdResult.h"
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
  // A null or non-rewarded current ad fails the cast and leaves the result's flag untouched. The
  // reward is written before the base handler runs, so the base already sees it.
  if (const auto rewarded = std::dynamic_pointer_cast<Rewarded>(currentAd_)) {
    CurrentResult()->SetWasRewarded(rewarded->GrantReward());
  }
  CrossPromoProviderBase::OnHiddenHandler();
}

std::shared_ptr<IMoreGamesAdResult> CrossPromoMoreGamesProvider::CreateResult(const std::string& placement) {
  return std::make_shared<MoreGamesResult>(placement);
}

std::shared_ptr<Advertisements::IBannerAdResult> CrossPromoBannerProvider::CreateResult(const std::string& placement) {
  return std::make_shared<Advertisements::BannerAdResult>(placement);
}

void CrossPromoBannerProvider::Show(const std::string& placement) {
  CrossPromoProviderBase::Show(placement);
  // Cleared ahead of the failure check, so a failed show also drops an earlier hide request.
  hideRequested_ = false;
  // Without a banner ad the show failed: a banner that is not there is not reported shown.
  if (State() == AdState::ShowFailed) return;
  CurrentResult()->SetWasSuccess(true);
  SetState(AdState::Showing);
}

void CrossPromoBannerProvider::OnAdShownHandler() {
  CrossPromoProviderBase::OnAdShownHandler();
  // Hide() sets the flag again, so it lasts until the next Show().
  if (hideRequested_) Hide();
}

void CrossPromoBannerProvider::Hide() {
  Log::InfoFormat("[{0}] Hiding banner (current ad exists? {1})", ClassName(), static_cast<bool>(currentAd_));
  if (currentAd_) currentAd_->Hide();
  // Set even without an ad.
  hideRequested_ = true;
}

void CrossPromoBannerProvider::Destroy() {
  Log::InfoFormat("[{0}] Destroying banner (current ad exists? {1})", ClassName(), static_cast<bool>(currentAd_));
  if (currentAd_) currentAd_->Destroy();
}

}  // namespace Velmarin::CrossPromo
