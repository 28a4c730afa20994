#pragma once
// A full-screen cross-promotion ad shown in a web view of the publisher's library: one show of
// one queue element (`Interstitial`, `Rewarded`). The controller makes it with a new
// identifier, routes the library's events for that identifier to it, and forgets it at
// "hidden"; the ad raises its IAd events and runs the click and impression chains.
//
// Main thread (the library delivers its events there).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/CrossPromo/Model/DisplayedAdInfo.h"
#include "Core/Modules/CrossPromo/WebView/WebViewAdEvents.h"
#include "Core/Modules/CrossPromoInterface/ISplitAd.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace Velmarin::CrossPromo {

class CrossPromoService;

class WebViewFullscreenAd : public WebViewAdEvents,
                            public virtual ISplitAd,
                            public std::enable_shared_from_this<WebViewFullscreenAd> {
 public:
  // What tells the two formats apart.
  struct Format {
    AdUnit unit;
    std::string_view name;       // "interstitial", "rewarded": log texts
    std::string_view javaClass;  // the library's view class
    std::string_view showMethod;
    // The controller's static event dispatcher, bound to each show's listener.
    void (*dispatch)(const std::string& adId, const std::string& eventId, const std::string& data) = nullptr;
  };

  ~WebViewFullscreenAd() override = default;

  std::shared_ptr<IAdInfo> DisplayedAdInfo() const override { return currentlyDisplayedAdInfo_->Copy(); }

  // Opens the web view with the page and its replacements; the result comes as "shown".
  void Show() override;
  void Click() override;
  void Click(const std::string& appId, const std::vector<std::string>& clickEndpoints) override;
  // The plain impression, once per ad; it moves the placement queue on.
  void Impress() override;
  void Impress(const std::string& appId, const std::vector<std::string>& impressionEndpoints) override;
  void Destroy() override { isDestroyed_ = true; }
  void AddTrackingParam(const std::string& key, const std::string& value) override;

  const std::string& Identifier() const { return identifier_; }
  bool IsDestroyed() const { return isDestroyed_; }
  const Text& LocalHostAssetUrl() const { return localHostAssetUrl_; }
  const Text& LocalContentAssetUrl() const { return localContentAssetUrl_; }
  // The snapshot itself (not a copy): what the click chain marks.
  const std::shared_ptr<CrossPromo::DisplayedAdInfo>& Snapshot() const { return currentlyDisplayedAdInfo_; }

  // The replacement map of the page, as JSON: the video's address, the video-pause call and
  // the platform name.
  std::string ShowContents() const;
  // The "shown" event: true sends the impression and raises Shown; false raises ShowFailed.
  void HandleShowResult(bool result);

 protected:
  // `service` outlives its ads (the service lives until the program ends).
  WebViewFullscreenAd(CrossPromoService& service, const Format& format, const std::shared_ptr<AdData>& element,
                      const Text& placement);
  // Raises Hidden one frame later (on the frame host) and marks the ad destroyed; `before`
  // runs first at that frame.
  void HideNextFrame(std::function<void()> before);

 private:
  static System::Threading::Tasks::Task<void> RunClick(std::shared_ptr<WebViewFullscreenAd> self);
  static System::Threading::Tasks::Task<void> RunSplitClick(std::shared_ptr<WebViewFullscreenAd> self,
                                                            std::string appId, std::vector<std::string> endpoints);

  CrossPromoService& service_;
  Format format_;
  bool isDestroyed_ = false;
  bool impressionTracked_ = false;
  std::string identifier_;
  Text localHostAssetUrl_;
  Text localContentAssetUrl_;
  std::shared_ptr<CrossPromo::DisplayedAdInfo> currentlyDisplayedAdInfo_;
};

}  // namespace Velmarin::CrossPromo
