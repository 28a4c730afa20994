#pragma once
// What the interstitial and rewarded controllers share: the ads they made, by identifier,
// until the library reports them hidden; the dispatch of the library's events to those ads;
// the full-screen mark from "shown" to "hidden".
//
// Main thread: the library delivers its events there.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Core/Modules/CrossPromo/Controllers/IFullscreenAdController.h"
#include "Core/Modules/CrossPromo/Queues/AdUnitControllerBase.h"

namespace Velmarin::CrossPromo {

class WebViewFullscreenAd;

class WebViewFullscreenController : public AdUnitControllerBase, public virtual IFullscreenAdController {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;

  bool IsCurrentlyDisplayingFullscreenAd() const override { return isCurrentlyDisplayingFullscreenAd_; }
  std::shared_ptr<IAd> GetAdForPlacement(const std::optional<std::string>& placement) override;
  // The ads waiting for their "hidden" event.
  const std::map<std::string, std::shared_ptr<WebViewFullscreenAd>>& ActiveAds() const { return activeAds_; }

 protected:
  // "interstitial" or "rewarded" (log texts).
  virtual std::string_view FormatName() const = 0;
  virtual std::shared_ptr<WebViewFullscreenAd> MakeAd(const std::shared_ptr<AdData>& element,
                                                      const Text& placement) = 0;
  // The rewarded ad's closing with the reward flag; the interstitial's plain Hide.
  virtual void HideAd(WebViewFullscreenAd& ad, const std::string& data) = 0;
  virtual bool IsHiddenEvent(const std::string& eventId) const { return eventId == "hidden"; }

  // Dispatch of one event of the library (the controller's static entry point calls it).
  void Dispatch(const std::string& adId, const std::string& eventId, const std::string& data);

  bool isCurrentlyDisplayingFullscreenAd_ = false;

 private:
  std::shared_ptr<WebViewFullscreenAd> Find(const std::string& adId) const;
  void Missing(std::string_view event) const;

  std::map<std::string, std::shared_ptr<WebViewFullscreenAd>> activeAds_;
};

}  // namespace Velmarin::CrossPromo
