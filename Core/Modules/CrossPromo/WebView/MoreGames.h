#pragma once
// The More Games catalogue as an ad ("Velmarin.CrossPromo.MoreGames"): one page for the whole
// run of the app, shown in the library's More Games view. The More Games controller makes it
// (one live at a time), opens the view for it and raises its events from the library's
// reports; it is destroyed when the view is hidden.
//
// `Show` asks the controller to open the view (a destroyed one refuses it through
// Exceptions::Throw); `Click` raises Clicked; `Hide` and `Impress` do nothing (the page runs
// its own per-game clicks and impressions). It has no snapshot and takes no tracking
// parameters.
//
// Main thread.

#include <memory>
#include <string>

#include "Core/Modules/CrossPromo/WebView/WebViewAdEvents.h"

namespace Velmarin::CrossPromo {

class MoreGames : public WebViewAdEvents {
 public:
  MoreGames();
  ~MoreGames() override = default;

  std::shared_ptr<IAdInfo> DisplayedAdInfo() const override;

  void Show() override;
  void Click() override { clicked_.Invoke(); }
  void Hide() override {}
  void Destroy() override { isDestroyed_ = true; }
  void Impress() override {}
  void AddTrackingParam(const std::string& key, const std::string& value) override;

  // The `adId` of the library calls.
  const std::string& Uid() const { return uid_; }
  bool IsDestroyed() const { return isDestroyed_; }
  void SetHiddenTemporarily(bool value) { isHiddenTemporarily_ = value; }

 private:
  std::string uid_;
  bool isDestroyed_ = false;
  bool willTryToOpenStore_ = false;
  bool isHiddenTemporarily_ = false;
};

}  // namespace Velmarin::CrossPromo
