/*
 * Runs a full-screen web-view ad whose format-specific parts come from a Format record. Show sends
 * the page and its replacements to the library and registers a listener that passes events to the
 * format's controller function. Clicks run as coroutines nobody waits for, and hiding is put off
 * by a frame; both hold a shared pointer to the ad, so it must be owned by one. Once destroyed, an
 * ad cannot be shown again.
 */
#include "Core/Modules/CrossPromo/WebView/WebViewFullscreenAd.h"

#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/CrossPromo/WebView/AndroidCallbackHandler.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Engine/Application.h"
#include "Platform/Runtime/Exception.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace Velmarin::CrossPromo {

using System::Threading::Tasks::Task;

namespace {

::Engine::Routine AfterOneFrame(std::function<void()> work) {
  // The first resume stops here and the next one runs the work. `work` is taken by value, so it
  // lives in the coroutine until then.
  co_yield nullptr;
  work();
}

}  // namespace

WebViewFullscreenAd::WebViewFullscreenAd(CrossPromoService& service, const Format& format,
                                         const std::shared_ptr<AdData>& element, const Text& placement)
    : service_(service),
      format_(format),
      identifier_(NewAdIdentifier()),
      localHostAssetUrl_(element->localHostAssetUrl()),
      localContentAssetUrl_(element->localContentAssetUrl()),
      currentlyDisplayedAdInfo_(DisplayedAdInfo::FromAdData(element, placement).Copy()) {}

// Builds the replacements for the page: each key is a text in the page, each value what takes its
// place.
std::string WebViewFullscreenAd::ShowContents() const {
  nlohmann::ordered_json contents = nlohmann::ordered_json::object();
  // Without a local asset the key is left out, so there is no replacement for that text.
  if (localContentAssetUrl_) contents["$asset_path_0$"] = FileUri(*localContentAssetUrl_);
  // The value is a backslash and the letter n, two characters, not a line break; dump escapes the
  // backslash once more in the JSON text.
  contents["document.getElementById('main_video').pause();"] = "\\n";
  const auto platform = ::Engine::Application::Platform();
  contents["$platform_name$"] = platform == ::Engine::RuntimePlatform::Android        ? "googlePlay"
                                : platform == ::Engine::RuntimePlatform::IPhonePlayer ? "ios"
                                                                                       : "not-supported";
  return contents.dump();
}

// Unlike the banner, which registers one listener for the process, this registers a new one at
// each show.
void WebViewFullscreenAd::Show() {
  if (isDestroyed_) {
    RefuseDisposedAdShow();
    return;
  }
  const std::string json = ShowContents();
  Log::InfoFormat(std::string("[CP] Show ") + std::string(format_.name) + " with id {0}. Host asset {1}. Contents:{2}.",
                  identifier_, localHostAssetUrl_.value_or(""), json);
  Android::AndroidJavaClass view{std::string(format_.javaClass)};
  view.CallStatic(std::string(format_.showMethod), identifier_, localHostAssetUrl_.value_or(""), json);
  // Copied to a local so that the listener captures just the function and not the ad, which may be
  // gone while the library still holds the listener.
  const auto dispatch = format_.dispatch;
  auto handler = std::make_shared<AndroidCallbackHandler>(
      [dispatch](const std::string& adId, const std::string& eventId, const std::string& data) {
        if (dispatch) dispatch(adId, eventId, data);
      });
  view.CallStatic("SetAdEventListener", std::static_pointer_cast<Android::JavaInstance>(handler));
}

// The impression is sent before Shown is raised. A failed show only raises ShowFailed; the ad is
// not destroyed here as a banner would be.
void WebViewFullscreenAd::HandleShowResult(bool result) {
  if (result) {
    Impress();
    shown_.Invoke();
  } else {
    showFailed_.Invoke();
  }
}

void WebViewFullscreenAd::Click() { RunClick(shared_from_this()).Forget(); }

// The click on one app of a split page, with that app's own store id and tracking addresses.
void WebViewFullscreenAd::Click(const std::string& appId, const std::vector<std::string>& clickEndpoints) {
  RunSplitClick(shared_from_this(), appId, clickEndpoints).Forget();
}

// `self` by value keeps the ad alive while the click is awaited. An error is logged and ends the
// click with no Clicked event and alreadyClicked unchanged.
Task<void> WebViewFullscreenAd::RunClick(std::shared_ptr<WebViewFullscreenAd> self) {
  bool handled = false;
  bool failed = false;
  try {
    handled = co_await self->service_.ExecuteClickAsync(self->format_.unit, self->currentlyDisplayedAdInfo_);
  } catch (const std::exception&) {
    failed = true;
    const std::string error = System::Exception::FromCurrent()->ToString();
    if (self->format_.unit == AdUnit::Interstitial)
      Log::ErrorFormat("[CP] Exception during click: {0}.", error);
    else
      Log::ErrorFormat("[CP] Exception during click: {0}", error);
  }
  if (failed) co_return;
  // Handlers of Clicked run before the flag is written, so they still see the value from before
  // this click; the banner writes it first.
  self->clicked_.Invoke();
  self->currentlyDisplayedAdInfo_->alreadyClicked = handled;
}

// The id and the addresses are taken by value because the coroutine may outlive the caller's
// strings. The addresses are then moved into the service call, while the id is kept, being needed
// again after the wait.
Task<void> WebViewFullscreenAd::RunSplitClick(std::shared_ptr<WebViewFullscreenAd> self, std::string appId,
                                              std::vector<std::string> endpoints) {
  bool handled = false;
  bool failed = false;
  try {
    handled = co_await self->service_.ExecuteClickAsync(self->format_.unit, self->currentlyDisplayedAdInfo_, appId,
                                                  std::move(endpoints));
  } catch (const std::exception&) {
    failed = true;
    const std::string error = System::Exception::FromCurrent()->ToString();
    if (self->format_.unit == AdUnit::Interstitial)
      Log::WarningFormat("[CP] Exception during click: {0}", error);
    else
      Log::ErrorFormat("[CP] Exception during click: {0}.", error);
  }
  if (failed) co_return;
  self->clicked_.Invoke();
  self->currentlyDisplayedAdInfo_->alreadyClicked = handled;
  // Recorded for a click that did not throw, even when `handled` is false.
  self->currentlyDisplayedAdInfo_->alreadyClickedSplit->insert(appId);
}

void WebViewFullscreenAd::Impress() {
  if (impressionTracked_) return;
  // Set before the call, so a second "shown" report sends nothing.
  impressionTracked_ = true;
  service_.ExecuteImpression(format_.unit, currentlyDisplayedAdInfo_, true);
}

// Impressions of single apps on a split page. The once-only flag is neither read nor set, so each
// call sends its own addresses, and the ad's own impression is still counted separately.
void WebViewFullscreenAd::Impress(const std::string&, const std::vector<std::string>& impressionEndpoints) {
  service_.ExecuteImpression(currentlyDisplayedAdInfo_, impressionEndpoints);
}

void WebViewFullscreenAd::AddTrackingParam(const std::string& key, const std::string& value) {
  // An ad without tracking events drops the parameter silently.
  if (currentlyDisplayedAdInfo_->trackingEvents) currentlyDisplayedAdInfo_->trackingEvents->AddParameter(key, value);
}

// The order is fixed: destroyed, then `before`, then Hidden. For HideWithResult(true) that gives
// IsDestroyed true, GrantReward true, HiddenWithResult(true) and last Hidden. The captured `self`
// keeps the ad alive until all of it has run.
void WebViewFullscreenAd::HideNextFrame(std::function<void()> before) {
  auto self = shared_from_this();
  auto work = [self, before = std::move(before)] {
    self->isDestroyed_ = true;
    if (before) before();
    self->hidden_.Invoke();
  };
  // Without a host to run the routine the work is done at once, so Hidden is then raised before
  // the call to Hide returns.
  if (const auto host = Core::GetService<Engine::IBehaviourHostService>()) {
    host->StartRoutine(AfterOneFrame(std::move(work)));
    return;
  }
  work();
}

}  // namespace Velmarin::CrossPromo
