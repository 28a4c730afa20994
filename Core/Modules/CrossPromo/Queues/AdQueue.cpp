/*
 * Chooses the next ad of a placement whose files are on disk and keeps downloads going for those
 * that are not. Selection first waits until one element is ready, then prefers elements recorded
 * earlier as waiting, and only then walks on from the cursor. Each element it has to pass triggers
 * another prefetch request. The recorded entries are indices into queue_, so elements may be
 * appended but not removed or reordered.
 */
#include "Core/Modules/CrossPromo/Queues/AdQueue.h"

#include <algorithm>

#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/Logger/Log.h"

namespace Velmarin::CrossPromo {

namespace {
constexpr std::int32_t DownloadPriority = 2;
}

AdQueue::AdQueue(CrossPromoService& service, std::string placement)
    : placementId(std::move(placement)), service_(service) {}

void AdQueue::Append(std::shared_ptr<AdData> element) { queue_.push_back(std::move(element)); }

bool AdQueue::ContainsApp(const Text& internalIdentifier) const {
  return std::any_of(queue_.begin(), queue_.end(), [&](const std::shared_ptr<AdData>& element) {
    return element && element->internalIdentifier == internalIdentifier;
  });
}

// The index must be in range. The two flags test only that a remote address exists, while the file
// check at the end covers both assets whatever the flags say. An element is recorded only after it
// passed the creative and service checks, so the list holds ads that lack nothing but files.
bool AdQueue::IsReady(std::int32_t index, bool requireHostContent, bool requireAssetContent, bool record) {
  const std::shared_ptr<AdData>& element = queue_[static_cast<std::size_t>(index)];
  const auto content = element ? element->CurrentContent() : nullptr;
  if (!content) return false;
  if (requireHostContent) {
    const auto html = content->HtmlAsset();
    if (!html || IsNullOrEmpty(html->RemoteUri)) return false;
  }
  if (requireAssetContent) {
    const auto video = content->VideoAsset();
    if (!video || IsNullOrEmpty(video->RemoteUri)) return false;
  }
  if (!service_.CanShowAd(*element)) return false;
  if (element->ContentAssetReady() && element->HostAssetReady()) return true;
  if (record && std::find(notReadyElements_.begin(), notReadyElements_.end(), index) == notReadyElements_.end())
    notReadyElements_.push_back(index);
  return false;
}

void AdQueue::MoveCursor() {
  ++currentAdIndex_;
  if (currentAdIndex_ >= Size()) currentAdIndex_ = 0;
}

std::shared_ptr<AdData> AdQueue::GetNextReadyQueueElement(bool requireHostContent, bool requireAssetContent) {
  // Until one element has been found ready, each call scans the whole queue without recording
  // anything, moving the cursor or asking for downloads. After the first success the flag stays
  // set and this scan is skipped.
  if (!isAnyAdReady_) {
    std::lock_guard lock(queueLock_);
    bool found = false;
    for (std::int32_t i = 0; i < Size() && !found; ++i) found = IsReady(i, requireHostContent, requireAssetContent, false);
    isAnyAdReady_ = found;
    if (!isAnyAdReady_) return nullptr;
  }
  std::lock_guard lock(queueLock_);
  // Advance can leave the cursor equal to the size, so it is wrapped before it is used as an
  // index.
  if (currentAdIndex_ >= Size()) currentAdIndex_ = 0;
  for (auto it = notReadyElements_.begin(); it != notReadyElements_.end(); ++it) {
    const std::int32_t index = *it;
    if (index < Size() && IsReady(index, requireHostContent, requireAssetContent, false)) {
      // Erasing invalidates the iterator, which is harmless only because the function returns
      // before the loop continues.
      notReadyElements_.erase(it);
      Log::InfoFormat("[CP] Next ad is ready at {0} of {1}", index + 1, Size());
      return queue_[static_cast<std::size_t>(index)];
    }
  }
  const std::int32_t size = Size();
  for (std::int32_t step = 0; step < size; ++step) {
    // Recorded elements were just tested above and were not ready, so the walk passes over them.
    if (std::find(notReadyElements_.begin(), notReadyElements_.end(), currentAdIndex_) != notReadyElements_.end()) {
      MoveCursor();
      continue;
    }
    if (IsReady(currentAdIndex_, requireHostContent, requireAssetContent, true)) {
      Log::InfoFormat("[CP] Next ad is ready at {0} of {1}", currentAdIndex_ + 1, Size());
      return queue_[static_cast<std::size_t>(currentAdIndex_)];
    }
    // The cursor moves first, so the search for a download begins at the following element. In a
    // queue of 4 with element 1 not ready, it looks at 2, 3, 0 and then 1.
    MoveCursor();
    QueueNextAdForDownload();
  }
  return nullptr;
}

void AdQueue::QueueNextAdForDownload() {
  std::lock_guard lock(queueLock_);
  const std::int32_t size = Size();
  for (std::int32_t step = 0; step < size; ++step) {
    // The modulo also accepts a cursor that Advance left at the end: size 3 and cursor 3 give
    // index 0. An empty queue never enters the loop, so there is no division by zero.
    const std::int32_t index = (currentAdIndex_ + step) % size;
    const std::shared_ptr<AdData>& element = queue_[static_cast<std::size_t>(index)];
    if (!element || !service_.CanShowAd(*element)) continue;
    const auto content = element->CurrentContent();
    if (!content) continue;
    if (element->ContentAssetReady() && element->HostAssetReady()) continue;
    AssetsDownloadManager& downloads = service_.AssetsDownloadManager();
    if (!element->ContentAssetReady())
      downloads.QueueAssetDownload(*content->VideoAsset()->RemoteUri, true, element, DownloadPriority);
    if (!element->HostAssetReady())
      downloads.QueueAssetDownload(*content->HtmlAsset()->RemoteUri, false, element, DownloadPriority);
    // One call asks for the missing files of a single ad, at most two requests.
    return;
  }
}

void AdQueue::StartDownloadingAssets(std::int32_t adsDownloadedInAdvance) {
  Log::InfoFormat("[CP] Starting assets prewarm for placement {0}", placementId);
  std::int32_t count = 0;
  {
    std::lock_guard lock(queueLock_);
    count = std::min(adsDownloadedInAdvance, Size());
  }
  for (std::int32_t i = 0; i < count; ++i) QueueNextAdForDownload();
}

void AdQueue::Advance() {
  if (currentAdIndex_ >= 0 && currentAdIndex_ < Size()) {
    // The cursor's element is rotated before the cursor moves on, so its next turn uses another
    // creative.
    if (const auto& element = queue_[static_cast<std::size_t>(currentAdIndex_)]) element->RotateContent();
  }
  ++currentAdIndex_;
  QueueNextAdForDownload();
}

}  // namespace Velmarin::CrossPromo
