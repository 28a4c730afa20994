/*
 * Hands out full-screen ads for a placement and routes the web view library's events back to them
 * by identifier. An ad starts in `GetAdForPlacement`, which takes a ready element from the
 * placement's queue, has the subclass build the ad and files it in `activeAds_`. `Dispatch` then
 * looks the ad up for each event and passes on clicks, impressions and the show result. The
 * "hidden" event ends the entry and tops the queues up again.
 */
#include "Core/Modules/CrossPromo/WebView/WebViewFullscreenController.h"

#include "Core/Modules/CrossPromo/Queues/AdQueue.h"
#include "Core/Modules/CrossPromo/WebView/AndroidCallbackHandler.h"
#include "Core/Modules/CrossPromo/WebView/PageReport.h"
#include "Core/Modules/CrossPromo/WebView/WebEventData.h"
#include "Core/Modules/CrossPromo/WebView/WebViewFullscreenAd.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::CrossPromo {

template <class T>
std::shared_ptr<T> ReadPageReport(const std::string& data, const std::string& eventId) {
  std::string why;
  auto report = TryReadPageReport<T>(data, why);
  if (!report) Log::ErrorFormat("[CP] Could not read the page's {0} report {1}: {2}", eventId, data, why);
  return report;
}

// The template body is in this .cpp, so other files can link only against the instantiations
// listed here; a new report type needs its own line.
template std::shared_ptr<WebEventData> ReadPageReport<WebEventData>(const std::string&, const std::string&);
template std::shared_ptr<WebAppImpressEvent> ReadPageReport<WebAppImpressEvent>(const std::string&, const std::string&);

// Returns null when the controller is unavailable, the placement has no queue or the queue has no
// ready element. Only the rewarded format logs the last two cases.
std::shared_ptr<IAd> WebViewFullscreenController::GetAdForPlacement(const std::optional<std::string>& placement) {
  if (!IsAvailable()) return nullptr;
  const bool rewarded = SupportedAdUnit() == AdUnit::Rewarded;
  const auto queue = FindQueue(placement);
  if (!queue) {
    if (rewarded) Log::InfoFormat("[CP] No waterfall queue for {0}.", placement.value_or(""));
    return nullptr;
  }
  if (rewarded) Log::InfoFormat("[CP] Queue size for {0} is {1}.", placement.value_or(""), queue->Size());
  const auto element = queue->GetNextReadyQueueElement(true, false);
  if (!element) {
    if (rewarded) Log::InfoFormat("[CP] GetNextReadyQueueElement returned null, placement = {0}.", placement.value_or(""));
    return nullptr;
  }
  auto ad = MakeAd(element, placement);
  activeAds_[ad->Identifier()] = ad;
  // `ContentIndex` counts from zero: index 0 of three contents is logged as "1 out of 3", and a
  // null list counts as 0. The format name is joined into the format text itself, so it must hold
  // no braces.
  const auto contents = element->contents;
  Log::InfoFormat(std::string("[CP] Created ") + std::string(FormatName()) +
                      " ad with content at index {0} out of {1}.",
                  element->ContentIndex + 1, contents ? static_cast<std::int32_t>(contents->size()) : 0);
  return ad;
}

std::shared_ptr<WebViewFullscreenAd> WebViewFullscreenController::Find(const std::string& adId) const {
  const auto found = activeAds_.find(adId);
  return found == activeAds_.end() ? nullptr : found->second;
}

void WebViewFullscreenController::Missing(std::string_view event) const {
  const std::string article = event == "executed" ? "an" : "a";
  Log::Warning(System::Format("Received {0} '{1}' event for {2} which is no longer available.", article,
                              std::string(event), std::string(FormatName())));
}

void WebViewFullscreenController::Dispatch(const std::string& adId, const std::string& eventId,
                                           const std::string& data) {
  if (eventId == "click") {
    const auto ad = Find(adId);
    if (!ad) return Missing("clicked");
    if (data.empty() || data == "click") return ad->Click();
    // A report the page got wrong is logged and dropped; it never fails the handler.
    if (const auto report = ReadPageReport<WebEventData>(data, eventId)) ad->Click(report->platformId, report->links);
    return;
  }
  if (IsHiddenEvent(eventId)) {
    if (const auto ad = Find(adId)) {
      // The entry goes before `HideAd` runs, so a repeated event can't find the ad; the local `ad`
      // keeps the object alive through the call.
      activeAds_.erase(adId);
      HideAd(*ad, data);
      isCurrentlyDisplayingFullscreenAd_ = false;
    } else {
      // A view that reports "hidden" twice finds its ad gone: a warning, nothing else.
      Missing("hidden");
    }
    // Runs for a repeated "hidden" too, since the refill doesn't depend on finding the ad.
    for (const auto& [placement, queue] : Queues()) queue->QueueNextAdForDownload();
    return;
  }
  if (eventId == "impression") {
    // Read before the ad is looked up, so an unreadable report is logged even when the ad is
    // already gone.
    const auto report = ReadPageReport<WebAppImpressEvent>(data, eventId);
    const auto ad = Find(adId);
    if (!ad) return Missing("impress");
    if (!report) return;
    for (const auto& entry : report->data)
      if (entry) ad->Impress(entry->platformId, entry->links);
    return;
  }
  if (eventId == "shown") {
    const auto ad = Find(adId);
    if (!ad) return Missing("executed");
    ad->HandleShowResult(ParseEventFlag(data));
    isCurrentlyDisplayingFullscreenAd_ = true;
    return;
  }
  Log::ErrorFormat(std::string("[CP] Unrecognized ad event {0} for ") + std::string(FormatName()) +
                       " with id {1} and data: {2}.",
                   eventId, adId, data);
}

}  // namespace Velmarin::CrossPromo
