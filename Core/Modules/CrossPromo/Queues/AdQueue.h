#pragma once
// The queue of promoted apps of one placement: elements in arrival order, a cursor on the
// element to try next, the elements found showable but still waiting for files, and the
// selection of the next ready element.
//
// Selection has effects: it moves the cursor past elements that are not ready, records them
// and asks the creative prefetch for their files; an element recorded earlier is returned
// first once its files have arrived (the cursor stays). `Advance` moves past the element
// shown and rotates it to its next creative.
//
// `queueLock` (re-entrant) guards the warm-up scan, the selection, the prefetch requests and
// the size read; it is taken before the prefetch's lock. Main thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromo/Model/AdData.h"

namespace Velmarin::CrossPromo {

class CrossPromoService;

class AdQueue {
 public:
  AdQueue(CrossPromoService& service, std::string placementId);

  const std::string placementId;

  std::shared_ptr<AdData> GetNextReadyQueueElement(bool requireHostContent, bool requireAssetContent);
  bool IsNextAdAvailable(bool requireHostContent, bool requireAssetContent) {
    return GetNextReadyQueueElement(requireHostContent, requireAssetContent) != nullptr;
  }
  void Advance();
  void QueueNextAdForDownload();
  void StartDownloadingAssets(std::int32_t adsDownloadedInAdvance);

  void Append(std::shared_ptr<AdData> element);
  // Whether an element of that app is queued already.
  bool ContainsApp(const Text& internalIdentifier) const;

  std::int32_t Size() const { return static_cast<std::int32_t>(queue_.size()); }
  std::int32_t CurrentAdIndex() const { return currentAdIndex_; }
  const std::vector<std::int32_t>& NotReadyElements() const { return notReadyElements_; }
  bool IsAnyAdReady() const { return isAnyAdReady_; }
  const std::vector<std::shared_ptr<AdData>>& Elements() const { return queue_; }

 private:
  bool IsReady(std::int32_t index, bool requireHostContent, bool requireAssetContent, bool record);
  void MoveCursor();

  CrossPromoService& service_;
  std::vector<std::shared_ptr<AdData>> queue_;
  std::int32_t currentAdIndex_ = 0;
  std::vector<std::int32_t> notReadyElements_;
  std::recursive_mutex queueLock_;
  bool isAnyAdReady_ = false;
};

}  // namespace Velmarin::CrossPromo
