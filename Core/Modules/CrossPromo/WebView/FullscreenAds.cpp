/*
 * Fits the common full-screen ad to its two formats. Each constructor passes a Format with the ad
 * unit, the name used in logs, the Java class, its show method and the controller function that
 * receives the library's events; the base class does the showing and clicking from that record.
 */
#include "Core/Modules/CrossPromo/WebView/FullscreenAds.h"

#include "Core/Modules/CrossPromo/Controllers/InterstitialController.h"
#include "Core/Modules/CrossPromo/Controllers/RewardedController.h"
#include "Platform/Android/Java/CrossPromotionWebViews.h"

namespace Velmarin::CrossPromo {

using Views = Android::Java::CrossPromotionWebViews;

Interstitial::Interstitial(CrossPromoService& service, const std::shared_ptr<AdData>& element, const Text& placement)
    : WebViewFullscreenAd(service, Format{AdUnit::Interstitial, "interstitial", Views::InterstitialClass, "ShowInterstitial",
                                 &InterstitialController::HandleAdEvent},
                          element, placement) {}

Rewarded::Rewarded(CrossPromoService& service, const std::shared_ptr<AdData>& element, const Text& placement)
    : WebViewFullscreenAd(
          service, Format{AdUnit::Rewarded, "rewarded", Views::RewardedClass, "ShowRewarded", &RewardedController::HandleAdEvent},
          element, placement) {}

void Rewarded::HideWithResult(bool grantReward) {
  // The bare `this` relies on HideNextFrame holding a shared pointer to the ad until the work has
  // run. The flag is set before the event, so a handler that reads GrantReward sees the same
  // decision.
  HideNextFrame([this, grantReward] {
    grantReward_ = grantReward;
    hiddenWithResult_.Invoke(grantReward);
  });
}

}  // namespace Velmarin::CrossPromo
