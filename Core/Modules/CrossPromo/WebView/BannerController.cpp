/*
 * Keeps the banners it has made in a map by identifier and steers the library's events to them.
 * GetAdForPlacement turns the next ready queue element into a banner and files it. HandleAdEvent,
 * the static entry for the library, goes through the `controller` pointer to Dispatch, so
 * Initialize must run before events can be delivered. The "unloaded" event takes a banner out of
 * the map again. Waterfall data is stripped of mp4 videos before the base class gets it.
 */
#include "Core/Modules/CrossPromo/Controllers/BannerController.h"

#include <algorithm>

#include "Core/Modules/CrossPromo/Queues/AdQueue.h"
#include "Core/Modules/CrossPromo/WebView/AndroidCallbackHandler.h"
#include "Core/Modules/CrossPromo/WebView/Banner.h"
#include "Core/Modules/Logger/Log.h"

namespace Velmarin::CrossPromo {

namespace {

// The extension of an address's file: from the last dot of the last path segment (query and
// fragment left out); empty when that segment has no dot.
std::string FileExtension(const std::string& address) {
  // For "dir.v2/clip.mp4?t=1.5" the query goes first, then the folder, leaving "clip.mp4" and so
  // ".mp4". Cutting at the last slash keeps a folder's dot from counting: "dir.v2/clip" gives an
  // empty text.
  const std::string path = address.substr(0, address.find_first_of("?#"));
  const auto segment = path.find_last_of('/');
  const std::string name = segment == std::string::npos ? path : path.substr(segment + 1);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

// The comparison is case-sensitive, and an absent address does not count as mp4.
bool IsMp4(const std::optional<std::string>& address) { return address && FileExtension(*address) == ".mp4"; }

}  // namespace

BannerController::~BannerController() {
  // The check keeps an old controller from clearing the pointer of a newer one that has already
  // taken over.
  if (controller == this) controller = nullptr;
}

// The last controller initialized receives the events. The size is asked for only so that its
// default is filled in.
void BannerController::Initialize() {
  controller = this;
  GetSupportedBannerSize();
}

void BannerController::Deinitialize() {
  if (controller == this) controller = nullptr;
}

::Engine::Vector2 BannerController::GetSupportedBannerSize() {
  // Zero by zero means not set yet; a size set before is kept.
  if (supportedBannerSize.x == 0.0f && supportedBannerSize.y == 0.0f) supportedBannerSize = {320.0f, 50.0f};
  return supportedBannerSize;
}

// Works on a copy of each entry, so the caller's entries stay as they are. A list of one mp4 and
// one webm keeps the webm; an entry with only mp4 videos is dropped whole.
std::vector<WaterfallEntry> BannerController::WithoutMp4Videos(const std::vector<WaterfallEntry>& entries) {
  std::vector<WaterfallEntry> kept;
  for (WaterfallEntry entry : entries) {
    if (entry.contents) {
      // A list of its own: the given one may be shared with other holders of the entry.
      auto contents = std::make_shared<Contents>();
      for (const auto& content : *entry.contents) {
        // A null content, or one without a video asset, is kept.
        const auto video = content ? content->VideoAsset() : nullptr;
        if (video && IsMp4(video->RemoteUri)) continue;
        contents->push_back(content);
      }
      // An entry whose list was empty from the start is dropped here too.
      if (contents->empty()) continue;
      entry.contents = std::move(contents);
    } else if (entry.contentAssetsUrl) {
      // Looked at only when the entry has no contents list; an entry without a video key is kept.
      const auto* video = entry.contentAssetsUrl->Find(std::string(Content::VideoAssetKey));
      if (video && IsMp4(*video)) continue;
    }
    kept.push_back(std::move(entry));
  }
  return kept;
}

void BannerController::SetWaterfallsData(const std::vector<WaterfallEntry>& entries) {
  AdUnitControllerBase::SetWaterfallsData(WithoutMp4Videos(entries));
}

// Returns null when the unit is unavailable, the placement has no queue, or no element is ready.
std::shared_ptr<IAd> BannerController::GetAdForPlacement(const std::optional<std::string>& placement) {
  if (!IsAvailable()) return nullptr;
  const auto queue = FindQueue(placement);
  if (!queue) return nullptr;
  const auto element = queue->GetNextReadyQueueElement(true, true);
  if (!element) return nullptr;
  auto banner = std::make_shared<Banner>(service_, element, placement);
  // Filed before it is returned, so the first library event already finds it. The map shares
  // ownership and keeps the banner alive until "unloaded", even if the caller lets go of it.
  banners_[banner->Identifier()] = banner;
  Log::InfoFormat("[CP] Add banner id to banners. Id: {0}.", banner->Identifier());
  const auto contents = element->contents;
  // Logged counting from one: index 0 of three contents reads "1 out of 3".
  Log::InfoFormat("[CP] Created banner ad with content at index {0} out of {1}.", element->ContentIndex + 1,
                  contents ? static_cast<std::int32_t>(contents->size()) : 0);
  return banner;
}

std::shared_ptr<Banner> BannerController::Find(const std::string& adId) const {
  const auto found = banners_.find(adId);
  return found == banners_.end() ? nullptr : found->second;
}

// Static because the listener outlives single banners and holds no controller; the current one is
// looked up at each event, and without one the event is logged and dropped.
void BannerController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  if (!controller) {
    Log::Error("[CP] Banner event received, but the controller is not set!");
    return;
  }
  Log::InfoFormat("[CP] Native callback from banner ad. adId: {0}, eventId: {1}, data: {2}.", adId, eventId, data);
  controller->Dispatch(adId, eventId, data);
}

void BannerController::Dispatch(const std::string& adId, const std::string& eventId, const std::string& data) {
  // The local pointer keeps the banner alive until the handler returns, even when "unloaded"
  // erases its map entry. It may be null, so the branches that use the banner check it first.
  const auto banner = Find(adId);
  if (eventId == "click") {
    if (!banner) return Log::ErrorFormat("[CP] Couldn't match banner on click event! Id: {0}.", adId);
    return banner->Click();
  }
  // Nothing to raise: Banner::Hide has already raised Hidden.
  if (eventId == "hidden") return Log::InfoFormat("[CP] Banner with id {0} hidden.", adId);
  if (eventId == "override") {
    Log::Warning("[CP] You've shown another banner w/o properly destroying previous banner.");
    if (!banner) return Log::WarningFormat("[CP] Couldn't match banner on overriden event! Id: {0}.", adId);
    // The banner only becomes unusable; its map entry stays until "unloaded" arrives.
    return banner->MarkOverridden();
  }
  if (eventId == "unloaded") {
    Log::InfoFormat("[CP] Remove banner from banners. Id: {0}.", adId);
    if (!banner) return Log::WarningFormat("[CP] Couldn't match banner on unload event! Id: {0}.", adId);
    banners_.erase(adId);
    return;
  }
  if (eventId == "shown") {
    if (!banner) return Log::ErrorFormat("[CP] Couldn't match banner on shown event! Id: {0}.", adId);
    // "true" or " TRUE " counts as shown; any other text, such as "1", is taken as a failed show,
    // which raises ShowFailed and unloads the view.
    return banner->HandleShowResult(ParseEventFlag(data));
  }
  Log::ErrorFormat("[CP] Unrecognized ad event {0} for banner with id {1} and data: {2}.", eventId, adId, data);
}

}  // namespace Velmarin::CrossPromo
