#pragma once
// A cross-promotion banner ("Velmarin.CrossPromo.Banner"), shown in the banner web view of the
// publisher's library: one queue element's page with its video. The banner controller makes it
// with a new identifier and routes the library's banner events for that identifier to it.
//
// - `Show` is refused over a full-screen ad (ShowFailed at once, no library call); a destroyed
//   banner refuses it through Exceptions::Throw.
// - One listener serves every banner of the process; it is registered at the first show. The
//   library's banner class is initialized once, when the first banner is made.
// - "shown" true sends the impression (once per banner) and raises Shown; false raises
//   ShowFailed and unloads the view. `Hide` hides the library's banner view (whichever banner
//   it shows) and raises Hidden at once; the banner can be shown again. `Destroy` unloads it.
//
// Main thread (the library delivers its events there). An error of a library call reaches
// the caller of Show, Hide or Destroy.

#include <memory>
#include <string>

#include "Core/Modules/CrossPromo/Model/DisplayedAdInfo.h"
#include "Core/Modules/CrossPromo/WebView/WebViewAdEvents.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace Velmarin::CrossPromo {

class AdData;
class AndroidCallbackHandler;
class CrossPromoService;

class Banner : public WebViewAdEvents, public std::enable_shared_from_this<Banner> {
 public:
  // `service` outlives its ads (the service lives until the program ends).
  Banner(CrossPromoService& service, const std::shared_ptr<AdData>& element, const Text& placement);
  ~Banner() override = default;

  std::shared_ptr<IAdInfo> DisplayedAdInfo() const override { return currentlyDisplayedAdInfo_->Copy(); }

  void Show() override;
  void Click() override;
  void Hide() override;
  void Destroy() override;
  // Once per banner; the placement queue moves on.
  void Impress() override;
  void AddTrackingParam(const std::string& key, const std::string& value) override;

  // The library's "shown" report: true sends the impression and raises Shown; false raises
  // ShowFailed and unloads the view.
  void HandleShowResult(bool result);
  // The library's "override": another banner took the view; this one is no longer usable.
  void MarkOverridden() { isDestroyed_ = true; }

  const std::string& Identifier() const { return identifier_; }
  bool IsDestroyed() const { return isDestroyed_; }
  const Text& LocalHostAssetUrl() const { return localHostAssetUrl_; }
  const Text& LocalContentAssetUrl() const { return localContentAssetUrl_; }
  // The page's replacements, as JSON: the video's address.
  std::string ShowContents() const;

  // A fresh library (the simulated library was reset): the next banner initializes the
  // library's banner class again and the next show registers the listener again.
  static void ForgetLibrary();

 private:
  static System::Threading::Tasks::Task<void> RunClick(std::shared_ptr<Banner> self);

  static inline std::shared_ptr<AndroidCallbackHandler> callbackHandler;
  static inline bool libraryInitialized = false;

  CrossPromoService& service_;
  bool isDestroyed_ = false;
  std::string identifier_;
  Text localHostAssetUrl_;
  Text localContentAssetUrl_;
  bool impressionTracked_ = false;
  std::shared_ptr<CrossPromo::DisplayedAdInfo> currentlyDisplayedAdInfo_;
};

}  // namespace Velmarin::CrossPromo
