/*
 * Holds what differs between the interstitial and rewarded controllers: which ad is made and how
 * it is hidden. The library's events enter through the static HandleAdEvent functions, which pass
 * them to the Dispatch of the controller registered by Initialize. After Deinitialize they are
 * logged and dropped until a controller is registered again.
 */
#include "Core/Modules/CrossPromo/Controllers/InterstitialController.h"
#include "Core/Modules/CrossPromo/Controllers/RewardedController.h"
#include "Core/Modules/CrossPromo/WebView/AndroidCallbackHandler.h"
#include "Core/Modules/CrossPromo/WebView/FullscreenAds.h"
#include "Core/Modules/Logger/Log.h"

namespace Velmarin::CrossPromo {

InterstitialController::~InterstitialController() {
  // Clears the pointer only if it is still this controller's, so a successor that is already
  // registered keeps receiving events.
  if (controller == this) controller = nullptr;
}

void InterstitialController::Initialize() { controller = this; }

void InterstitialController::Deinitialize() {
  if (controller == this) controller = nullptr;
  // Reset here because, with the pointer cleared, a later report of the ad's closing no longer
  // reaches Dispatch.
  isCurrentlyDisplayingFullscreenAd_ = false;
}

void InterstitialController::HandleAdEvent(const std::string& adId, const std::string& eventId,
                                           const std::string& data) {
  if (!controller) {
    Log::Error("[CP] Interstitial event received, but the controller is not set!");
    return;
  }
  controller->Dispatch(adId, eventId, data);
}

std::shared_ptr<WebViewFullscreenAd> InterstitialController::MakeAd(const std::shared_ptr<AdData>& element,
                                                                    const Text& placement) {
  // The ad must be owned by a shared_ptr, since its clicks and its delayed hiding call
  // shared_from_this.
  return std::make_shared<Interstitial>(service_, element, placement);
}

// An interstitial has no result, so the event's data text is not used.
void InterstitialController::HideAd(WebViewFullscreenAd& ad, const std::string&) { ad.Hide(); }

RewardedController::~RewardedController() {
  if (controller == this) controller = nullptr;
}

void RewardedController::Initialize() { controller = this; }

void RewardedController::Deinitialize() {
  if (controller == this) controller = nullptr;
  isCurrentlyDisplayingFullscreenAd_ = false;
}

void RewardedController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  if (!controller) {
    Log::Error("[CP] Rewarded event received, but the controller is not set!");
    return;
  }
  controller->Dispatch(adId, eventId, data);
}

std::shared_ptr<WebViewFullscreenAd> RewardedController::MakeAd(const std::shared_ptr<AdData>& element,
                                                                const Text& placement) {
  return std::make_shared<Rewarded>(service_, element, placement);
}

void RewardedController::HideAd(WebViewFullscreenAd& ad, const std::string& data) {
  // Only the text "true", in any letter case, grants the reward; an unreadable text hides the ad
  // without one. An ad that is not a Rewarded is left alone, as it has no result to report.
  if (auto* rewarded = dynamic_cast<Rewarded*>(&ad)) rewarded->HideWithResult(ParseEventFlag(data));
}

}  // namespace Velmarin::CrossPromo
