#pragma once
// The controller of web-view interstitials: its placement queues (AdUnitControllerBase) for the
// unit AdUnit::Interstitial, the Interstitial ads it made until they are hidden, and the entry
// point of the library's interstitial events (`HandleAdEvent`, static: the instance set by
// `Initialize` receives them).

#include <string>

#include "Core/Modules/CrossPromo/WebView/WebViewFullscreenController.h"

namespace Velmarin::CrossPromo {

class InterstitialController : public WebViewFullscreenController {
 public:
  explicit InterstitialController(CrossPromoService& service) : WebViewFullscreenController(service) {}
  ~InterstitialController() override;

  AdUnit SupportedAdUnit() const override { return AdUnit::Interstitial; }
  std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
  void Initialize() override;
  void Deinitialize() override;

  static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);

 protected:
  std::string_view FormatName() const override { return "interstitial"; }
  std::shared_ptr<WebViewFullscreenAd> MakeAd(const std::shared_ptr<AdData>& element, const Text& placement) override;
  void HideAd(WebViewFullscreenAd& ad, const std::string& data) override;

 private:
  static inline InterstitialController* controller = nullptr;
};

}  // namespace Velmarin::CrossPromo
