/*
 * Shows one banner through static calls on the library's Java class and turns the library's
 * answers into the ad's events. Show sends the identifier, the host page and a JSON text. The
 * answer comes later through the listener to BannerController, which finds the banner by
 * identifier and calls HandleShowResult, Click or MarkOverridden. The listener and the initialized
 * flag are static, so what one banner sets up serves those made after it.
 */
#include "Core/Modules/CrossPromo/WebView/Banner.h"

#include <nlohmann/json.hpp>

#include "Core/Modules/CrossPromo/Controllers/BannerController.h"
#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/CrossPromo/WebView/AndroidCallbackHandler.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/Java/CrossPromotionWebViews.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::CrossPromo {

using System::Threading::Tasks::Task;
using Views = Android::Java::CrossPromotionWebViews;

Banner::Banner(CrossPromoService& service, const std::shared_ptr<AdData>& element, const Text& placement)
    : service_(service),
      identifier_(NewAdIdentifier()),
      localHostAssetUrl_(element->localHostAssetUrl()),
      localContentAssetUrl_(element->localContentAssetUrl()),
      currentlyDisplayedAdInfo_(DisplayedAdInfo::FromAdData(element, placement).Copy()) {
  if (libraryInitialized) return;
  // Once, before the first banner is used. A library that cannot start its banner view is
  // reported here; the show of this banner then reports the failure to its caller.
  libraryInitialized = true;
  try {
    Android::AndroidJavaClass(Views::BannerClass).CallStatic("Initialize");
  } catch (const std::exception&) {
    Log::ErrorFormat("[CP] Could not initialize the banner view: {0}", System::Exception::FromCurrent()->ToString());
  }
}

// Both are dropped together: a kept handler would make the next Show skip the registration, and a
// kept flag would make the next constructor skip Initialize.
void Banner::ForgetLibrary() {
  callbackHandler.reset();
  libraryInitialized = false;
}

std::string Banner::ShowContents() const {
  nlohmann::ordered_json contents = nlohmann::ordered_json::object();
  contents["$asset_path_0$"] = FileUri(localContentAssetUrl_.value_or(""));
  return contents.dump();
}

void Banner::Show() {
  // The flag is also set by MarkOverridden. The return is needed because the refusal may come back
  // without throwing.
  if (isDestroyed_) {
    RefuseDisposedAdShow();
    return;
  }
  // Only ShowFailed is raised here; the banner is not destroyed, so the same object can be shown
  // later.
  if (service_.IsFullscreenAdCurrentlyDisplayed()) {
    Log::Warning(
        "[CP] Attempted to show a banner on top of a fullscreen ad. Cannot show a banner over the fullscreen ad.");
    showFailed_.Invoke();
    return;
  }
  const std::string contents = ShowContents();
  Log::InfoFormat("[CP] Show banner with id {0}. Host asset {1}. Contents:{2}.", identifier_,
                  localHostAssetUrl_.value_or(""), contents);
  Android::AndroidJavaClass view(Views::BannerClass);
  // Registered before ShowBanner, so the listener is in place when the first report comes. The
  // pointer is stored only after the call succeeds; if it throws, the next Show tries again.
  if (!callbackHandler) {
    auto handler = std::make_shared<AndroidCallbackHandler>(&BannerController::HandleAdEvent);
    view.CallStatic("SetAdEventListener", std::static_pointer_cast<Android::JavaInstance>(handler));
    callbackHandler = std::move(handler);
  }
  view.CallStatic("ShowBanner", identifier_, localHostAssetUrl_.value_or(""), contents);
}

// On failure ShowFailed comes before Destroy, so its handlers still find IsDestroyed false.
void Banner::HandleShowResult(bool result) {
  if (result) {
    Impress();
    shown_.Invoke();
    return;
  }
  showFailed_.Invoke();
  Destroy();
}

// Needs a banner owned by a shared_ptr, as shared_from_this throws otherwise. Nobody waits for the
// task, so RunClick handles click errors itself.
void Banner::Click() { RunClick(shared_from_this()).Forget(); }

// Static with `self` by value: the coroutine keeps the banner alive across the wait, even if the
// controller erases it meanwhile. A click that throws leaves alreadyClicked as it was and raises
// no Clicked.
Task<void> Banner::RunClick(std::shared_ptr<Banner> self) {
  Log::Info("CP Banner has been clicked.");
  bool handled = false;
  try {
    handled = co_await self->service_.ExecuteClickAsync(AdUnit::Banner, self->currentlyDisplayedAdInfo_);
  } catch (const std::exception&) {
    Log::ErrorFormat("[CP] Exception during click: {0}.", System::Exception::FromCurrent()->ToString());
    co_return;
  }
  self->currentlyDisplayedAdInfo_->alreadyClicked = handled;
  self->clicked_.Invoke();
}

void Banner::Hide() {
  Log::Info("[CP] Hide banner");
  Android::AndroidJavaClass(Views::BannerClass).CallStatic("HideBanner");
  // Raised here because the controller only logs the library's "hidden" report.
  hidden_.Invoke();
}

void Banner::Destroy() {
  // Set before the library call, so the banner stays unusable even if that call throws.
  isDestroyed_ = true;
  Android::AndroidJavaClass(Views::BannerClass).CallStatic("UnloadBanner");
}

void Banner::Impress() {
  if (impressionTracked_) return;
  // Set before the call, so a repeated "shown" report cannot send a second impression.
  impressionTracked_ = true;
  service_.ExecuteImpression(AdUnit::Banner, currentlyDisplayedAdInfo_, true);
}

void Banner::AddTrackingParam(const std::string& key, const std::string& value) {
  if (currentlyDisplayedAdInfo_->trackingEvents) currentlyDisplayedAdInfo_->trackingEvents->AddParameter(key, value);
}

}  // namespace Velmarin::CrossPromo
