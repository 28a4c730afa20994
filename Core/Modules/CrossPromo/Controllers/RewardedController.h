#pragma once
// The controller of web-view rewarded ads: its placement queues (AdUnitControllerBase) for the
// unit AdUnit::Rewarded, the Rewarded ads it made until they are hidden, and the entry
// point of the library's rewarded events (`HandleAdEvent`, static: the instance set by
// `Initialize` receives them).

#include <string>

#include "Core/Modules/CrossPromo/WebView/WebViewFullscreenController.h"

namespace Velmarin::CrossPromo {

class RewardedController : public WebViewFullscreenController {
 public:
  explicit RewardedController(CrossPromoService& service) : WebViewFullscreenController(service) {}
  ~RewardedController() override;

  AdUnit SupportedAdUnit() const override { return AdUnit::Rewarded; }
  std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
  void Initialize() override;
  void Deinitialize() override;

  static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);

 protected:
  std::string_view FormatName() const override { return "rewarded"; }
  std::shared_ptr<WebViewFullscreenAd> MakeAd(const std::shared_ptr<AdData>& element, const Text& placement) override;
  void HideAd(WebViewFullscreenAd& ad, const std::string& data) override;
  // "OnAdHidden" is the rewarded view's other name of "hidden".
  bool IsHiddenEvent(const std::string& eventId) const override {
    return eventId == "hidden" || eventId == "OnAdHidden";
  }

 private:
  static inline RewardedController* controller = nullptr;
};

}  // namespace Velmarin::CrossPromo
