/*
 * Shows a catalogue page of games in a native view and turns the view's events into impressions,
 * clicks and ad callbacks. SetMoreGamesData has to come first, because no ad is handed out until a
 * page has been downloaded. GetAdForPlacement then makes the single current ad, and ShowMoreGames
 * opens the view for it. Events return through a static function that finds the controller
 * registered by Initialize. One flag covers the time from the show request, another the time from
 * the view's report that it is shown; a hidden event ends both and drops the ad.
 */
#include "Core/Modules/CrossPromo/Controllers/MoreGamesController.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <utility>

#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/CrossPromo/Filter/AdFilterArgs.h"
#include "Core/Modules/CrossPromo/WebView/AndroidCallbackHandler.h"
#include "Core/Modules/CrossPromo/WebView/MoreGames.h"
#include "Core/Modules/CrossPromo/WebView/PageReport.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/Java/CrossPromotionWebViews.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::CrossPromo {

using System::Threading::Tasks::Task;
using Views = Android::Java::CrossPromotionWebViews;

namespace {

// Guards the registration below, not the controller's own members. The pointer is weak so that
// registering doesn't keep a controller alive.
std::mutex instanceMutex;
std::weak_ptr<MoreGamesController> instance;

std::shared_ptr<IAdFilterArgs> ProductArgs(const std::string& productId) {
  return std::make_shared<AdFilterArgs>(productId, productId);
}

}  // namespace

MoreGamesController::~MoreGamesController() = default;

// The caller gets a shared owner, so the controller can't be destroyed while in use; null when
// none is registered or it is already gone.
std::shared_ptr<MoreGamesController> MoreGamesController::Instance() {
  std::lock_guard lock(instanceMutex);
  return instance.lock();
}

void MoreGamesController::Initialize() {
  std::lock_guard lock(instanceMutex);
  instance = weak_from_this();
}

void MoreGamesController::Deinitialize() { ClearInstance(); }

void MoreGamesController::ClearInstance() {
  {
    std::lock_guard lock(instanceMutex);
    // Clears the registration only if it is this controller's, so shutting down an old controller
    // leaves its successor registered.
    if (instance.lock().get() == this) instance.reset();
  }
  isCurrentlyDisplayingFullscreenAd_ = false;
}

// Turns a plain http address into https unless the host is the device itself. With
// user@localhost:8080/page the host is cut to user@localhost:8080, then localhost:8080, then
// localhost, so the address is returned unchanged. The prefix is compared exactly, including case.
std::string MoreGamesController::PageDownloadAddress(const std::string& contentUrl) {
  static constexpr std::string_view plain = "http://";
  if (contentUrl.rfind(plain, 0) != 0) return contentUrl;
  const std::string rest = contentUrl.substr(plain.size());
  std::string host = rest.substr(0, rest.find_first_of("/?#"));
  // Text before the last "@" is login data. Left in, localhost:1@other would be cut at the colon
  // and taken for a local host.
  if (const auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  // Tested before the cut at the colon, which would leave only "[" of this address.
  if (host.rfind("[::1]", 0) == 0) return contentUrl;
  host = host.substr(0, host.find(':'));
  if (host == "127.0.0.1" || host == "localhost") return contentUrl;
  return "https://" + rest;
}

void MoreGamesController::SetMoreGamesData(const std::optional<std::string>& contentUrl,
                                           const OrderedMap<std::shared_ptr<IAdInfo>>& adInfos) {
  if (IsNullOrEmpty(contentUrl)) {
    Log::ErrorFormat("{0} Empty content url!", LogPreamble);
    return;
  }
  // The product data is replaced at once, while an earlier page stays in use until the new
  // download succeeds. A failed download leaves that page in place.
  contentUrl_ = contentUrl;
  adInfos_ = adInfos;
  const auto assets = service_.AssetsDownloadManager().AssetsService();
  if (!assets) return;
  // A pending download holds the controller weakly; if it is gone by the end, the result is
  // ignored.
  const std::weak_ptr<MoreGamesController> weak = weak_from_this();
  assets->DownloadTemporaryResource(
      PageDownloadAddress(*contentUrl), 1, nullptr,
      [weak](const std::shared_ptr<Assets::IAssetFileDownloadRequest>& request) {
        const auto self = weak.lock();
        if (!self || !request) return;
        self->hostHtmlLocalPath_ = request->DestinationPath();
        Log::InfoFormat("{0} Successfully downloaded html {1}.", LogPreamble,
                        self->hostHtmlLocalPath_.value_or(""));
      },
      [](const std::shared_ptr<Assets::IAssetFileDownloadRequest>& request) {
        if (!request) return;
        Log::ErrorFormat("{0} Could not download asset {1} with error {2} status code {3}.", LogPreamble,
                         request->FileUrl(), request->Error(), request->StatusCode());
      });
}

std::shared_ptr<IAd> MoreGamesController::GetAdForPlacement(const std::optional<std::string>&) {
  if (!hostHtmlLocalPath_) {
    Log::InfoFormat(
        "{0} Field hostHtmlLocalPath is null, MoreGames is not available, this can happen if MoreGames queue failed to "
        "download, or if MoreGames are disabled in the waterfall source (check if UseMoreGames is true).",
        LogPreamble);
    return nullptr;
  }
  // Repeated requests share one ad until it is hidden or destroyed; the placement plays no part.
  if (!currentAd_ || currentAd_->IsDestroyed()) currentAd_ = std::make_shared<MoreGames>();
  return currentAd_;
}

// Lists the products that CanShowAd refuses, joined by commas: with a, b and c where only b is
// accepted, the text is "a, c". It is empty when none is refused.
std::string MoreGamesController::Whitelist() {
  std::string whitelist;
  for (const auto& [productId, info] : adInfos_) {
    if (service_.CanShowAd(ProductArgs(productId))) continue;
    if (!whitelist.empty()) whitelist += ", ";
    whitelist += productId;
  }
  return whitelist;
}

// Needs an ad from GetAdForPlacement and a downloaded page; otherwise it logs and returns without
// invoking any ad callback.
void MoreGamesController::ShowMoreGames() {
  if (isDisplaying_) {
    Log::WarningFormat(
        "{0} The More Games ad is already being displayed. Calling {1} method while it is displayed won't do anything.",
        LogPreamble, "ShowMoreGames");
    return;
  }
  if (!currentAd_) {
    Log::ErrorFormat("{0} currentAd==null", LogPreamble);
    return;
  }
  if (!hostHtmlLocalPath_) {
    Log::ErrorFormat("{0} Asset not downloaded, aborting", LogPreamble);
    return;
  }
  // Set before the native call, so a second request is turned away while the view is still
  // opening.
  isDisplaying_ = true;
  nlohmann::ordered_json contents = nlohmann::ordered_json::object();
  contents[WhitelistKey] = Whitelist();
  const std::string json = contents.dump();
  Log::InfoFormat("{0} Opening MoreGames, about to Call native, path={1}.", LogPreamble, *hostHtmlLocalPath_);
  Log::InfoFormat("{0} Transfer content {1}.", LogPreamble, json);
  // Keeps the ad alive to the end of this method, even if a hidden event clears currentAd_
  // meanwhile.
  const auto ad = currentAd_;
  try {
    Android::AndroidJavaClass view(Views::MoreGamesClass);
    view.CallStatic("ShowMoreGames", ad->Uid(), *hostHtmlLocalPath_, json);
    auto handler = std::make_shared<AndroidCallbackHandler>(&MoreGamesController::HandleAdEvent);
    view.CallStatic("SetAdEventListener", std::static_pointer_cast<Android::JavaInstance>(handler));
  } catch (const std::exception&) {
    // The view did not open: no report will come for this show, so the catalogue goes back
    // to idle at once (else every later show would only warn) and the show is reported failed.
    Log::ErrorFormat("{0} Could not open MoreGames: {1}", LogPreamble, System::Exception::FromCurrent()->ToString());
    isDisplaying_ = false;
    // The flag is already cleared here, so a handler may request another show. The ad stays
    // current and can be used for it.
    ad->ShowFailed().Invoke();
    return;
  }
  ad->SetHiddenTemporarily(false);
}

void MoreGamesController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  // Holds the controller for the whole dispatch. Events arriving after Deinitialize find no
  // instance and are dropped.
  const auto self = Instance();
  if (!self) return;
  Log::InfoFormat("{0} More Games callback eventId:{1} data:{2}  adId:{3}.", LogPreamble, eventId, data, adId);
  self->Dispatch(adId, eventId, data);
}

void MoreGamesController::Dispatch(const std::string& adId, const std::string& eventId, const std::string& data) {
  if (eventId == "click") return OnClick(data);
  if (eventId == "hidden") return OnHidden();
  if (eventId == "impression") return OnImpression(data);
  if (eventId == "shown") return OnShown(data);
  Log::ErrorFormat("{0} Unrecognized More Games event {1} for id {2} and data: {3}.", LogPreamble, eventId, adId, data);
}

void MoreGamesController::OnHidden() {
  isDisplaying_ = false;
  Log::InfoFormat("{0} OnHidden isTemporaryHide={1}.", LogPreamble, "False");
  // A view that reports "hidden" twice finds no ad the second time.
  if (const auto ad = std::exchange(currentAd_, nullptr)) {
    Log::InfoFormat("MoreGames invoking hidden {0}", ad->Uid());
    ad->Hidden().Invoke();
    ad->Destroy();
  }
  isCurrentlyDisplayingFullscreenAd_ = false;
}

// The flag in the data decides: true reports the ad as shown, false is treated as a failed show,
// and unreadable data changes no state.
void MoreGamesController::OnShown(const std::string& data) {
  const auto result = TryParseEventFlag(data);
  if (!result) {
    Log::ErrorFormat("{0} Shown error parsing parameter {1}.", LogPreamble, data);
    return;
  }
  Log::InfoFormat("{0} More Games shown with result of {1}.", LogPreamble, *result ? "True" : "False");
  const auto ad = currentAd_;
  if (*result) {
    if (ad) {
      Log::InfoFormat("MoreGames invoking shown {0}", ad->Uid());
      ad->Shown().Invoke();
    }
    isCurrentlyDisplayingFullscreenAd_ = true;
    return;
  }
  // Cleared before the callback, so a handler that tries to show again isn't refused as already
  // displaying.
  isDisplaying_ = false;
  isCurrentlyDisplayingFullscreenAd_ = false;
  if (ad) {
    Log::InfoFormat("MoreGames invoking show failed {0}", ad->Uid());
    ad->ShowFailed().Invoke();
  }
}

void MoreGamesController::OnClick(const std::string& data) {
  Log::InfoFormat("{0} Registered click {1}.", LogPreamble, data);
  std::string why;
  const auto report = TryReadPageReport<MoreGamesClickCallbackData>(data, why);
  if (!report) {
    Log::ErrorFormat("{0} error deserializing callback data {1}.", LogPreamble, data);
    return;
  }
  // Started without waiting for its result, so the ad's click callback doesn't depend on how the
  // click target fares.
  RunGameClick(shared_from_this(), report->platformId).Forget();
  if (currentAd_) currentAd_->Click();
}

// The parameters are taken by value because the coroutine keeps them across its suspension;
// references to the caller's data could dangle by then.
Task<void> MoreGamesController::RunGameClick(std::shared_ptr<MoreGamesController> self, std::string productId) {
  const auto* found = self->adInfos_.Find(productId);
  if (!found || !*found) {
    Log::ErrorFormat("{0} Could not find click target for {1}.", LogPreamble, productId);
    co_return;
  }
  // Copied out of the map, since SetMoreGamesData may replace the map while the click is awaited.
  const std::shared_ptr<IAdInfo> info = *found;
  try {
    const auto& filter = self->service_.AdFilter();
    // Counts as installed when a filter exists and doesn't report the app as not installed;
    // without a filter the answer is false.
    info->SetIsInstalled(filter && !filter->IsTargetAppNotInstalled(ProductArgs(productId)));
    Log::InfoFormat("{0} Will await HandleClick {1}.", LogPreamble, productId);
    // Caught just below, so a missing target ends in the log like any other failed click.
    if (!self->clickTarget_) throw System::InvalidOperationException("More Games has no click target");
    // Marked as clicked only when the target returns true; false or an exception leaves the mark
    // as it was.
    if (co_await self->clickTarget_->ExecuteClick(AdUnit::MoreGames, info)) info->SetAlreadyClicked(true);
  } catch (const std::exception&) {
    const auto error = System::Exception::FromCurrent();
    Log::ErrorFormat("{0} Exception of type {1} message {2} when calling HandleClickTracking for product {3}.",
                     LogPreamble, std::string(error->TypeName()), error->ToString(), productId);
  }
}

// Goes through the reported products one by one, with the try inside the loop, so a failure for
// one product doesn't cost the others their impressions.
void MoreGamesController::OnImpression(const std::string& data) {
  Log::InfoFormat("{0} Registered impression {1}.", LogPreamble, data);
  std::string why;
  const auto report = TryReadPageReport<MoreGamesImpressionCallbackData>(data, why);
  if (!report) {
    Log::ErrorFormat("{0} Encountered error deserializing callback data {1}.", LogPreamble, data);
    return;
  }
  Log::InfoFormat("{0} Impression data count = {1} first item {2}.", LogPreamble,
                  static_cast<std::int32_t>(report->platformIds.size()),
                  report->platformIds.empty() ? std::string() : report->platformIds.front());
  for (const auto& productId : report->platformIds) {
    try {
      const auto* found = adInfos_.Find(productId);
      if (!found || !*found) {
        Log::ErrorFormat("{0} Could not find analytics data for {1}.", LogPreamble, productId);
        continue;
      }
      const std::shared_ptr<IAdInfo> info = *found;
      // The mark lives on the product's info: after a report of a and b, a report of b and c
      // counts only c. An id repeated within one report is skipped the same way.
      if (info->AlreadyImpressed()) continue;
      service_.ExecuteImpression(info, info->Impressions());
      // Set only after the impression went through, so one that throws stays unmarked and is tried
      // again with the next report.
      info->SetAlreadyImpressed(true);
    } catch (const std::exception&) {
      const auto error = System::Exception::FromCurrent();
      Log::ErrorFormat("{0} Exception of type {1} message {2} when calling HandleImpressionTracking {3}.", LogPreamble,
                       std::string(error->TypeName()), error->ToString(), productId);
    }
  }
}

}  // namespace Velmarin::CrossPromo
