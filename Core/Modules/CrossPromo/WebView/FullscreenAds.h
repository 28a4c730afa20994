#pragma once
// The two full-screen web-view formats: `Interstitial` and `Rewarded` (which also reports the
// reward decision of its closing).

#include "Core/Modules/CrossPromo/WebView/WebViewFullscreenAd.h"

namespace Velmarin::CrossPromo {

class Interstitial : public WebViewFullscreenAd {
 public:
  Interstitial(CrossPromoService& service, const std::shared_ptr<AdData>& element, const Text& placement);
  // Hidden one frame later; the ad is then destroyed.
  void Hide() override { HideNextFrame(nullptr); }
};

class Rewarded : public WebViewFullscreenAd {
 public:
  Rewarded(CrossPromoService& service, const std::shared_ptr<AdData>& element, const Text& placement);
  System::Event<bool>& HiddenWithResult() { return hiddenWithResult_; }
  bool GrantReward() const { return grantReward_; }
  void Hide() override { HideWithResult(false); }
  // One frame later: destroyed, GrantReward set, HiddenWithResult(grantReward), then Hidden.
  void HideWithResult(bool grantReward);

 private:
  System::Event<bool> hiddenWithResult_;
  bool grantReward_ = false;
};

}  // namespace Velmarin::CrossPromo
