#pragma once
// The creative prefetch: fetches the host pages and video (image, icon) files of queued ads
// through the assets service's temporary resources, a few at once, and writes their local
// paths into the assets of every ad waiting for them.
//
//   manager->QueueAssetDownload(videoUrl, true, adData, 2);   // lower priority = more urgent
//
// - Requests are merged by address and never removed: an address is downloaded once per
//   process. A request asked for again before it starts becomes more urgent (its priority
//   becomes the smaller of half its own and half the new one); one already downloaded hands
//   its path to the asking ad at once.
// - At most `MaximumActiveDownloads` downloads run at once (3 until the service's node says
//   otherwise); the most urgent waiting request starts when a slot frees.
// - A download that fails while the network is up stays failed for the process. One that
//   fails while the HTTP client is offline is put back to "not started", silently, so a
//   later demand for it starts it again, and the next waiting request still starts.
// - A finished video file goes only into video assets and a finished page only into host
//   assets of the waiting ads' current creatives.
//
// Main thread (the assets service reports there); `requestLock` guards the requests and the
// waiting queue and may be re-entered (a cached file reports inside the call). Lock order:
// a placement queue's lock first, then this one.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Core/Modules/Assets/IAssetsService.h"
#include "Core/Modules/CrossPromo/Prefetch/AssetRequest.h"
#include "Core/Modules/CrossPromo/Utility/PriorityQueue.h"

namespace Velmarin::CrossPromo {

class AssetsDownloadManager : public std::enable_shared_from_this<AssetsDownloadManager> {
 public:
  using AssetsServiceLookup = std::function<std::shared_ptr<Assets::IAssetsService>()>;

  AssetsDownloadManager();

  std::int32_t MaximumActiveDownloads() const { return maximumActiveDownloads_; }
  void SetMaximumActiveDownloads(std::int32_t value) { maximumActiveDownloads_ = value; }

  void QueueAssetDownload(const std::string& remoteUrl, bool isContent, const std::shared_ptr<AdData>& element,
                          std::int32_t priority);
  // Empties the waiting queue; registered requests and running downloads are untouched.
  void StopAllDownloads();
  // Whether a request for the address waits (not yet started).
  bool IsQueued(const std::string& assetUrl);

  // Downloads started and not yet finished.
  std::int32_t ActiveDownloads() const { return activeDownloads_.load(); }
  // The request of an address (null for none).
  std::shared_ptr<AssetRequest> FindRequest(const std::string& remoteUrl);
  // The waiting priority of an address (none when it does not wait).
  std::optional<float> QueuedPriority(const std::string& remoteUrl);

  // Where the assets service comes from (the core's by default); the network's other
  // downloads (the More Games page) take it from here too.
  void SetAssetsServiceLookup(AssetsServiceLookup lookup) { assetsService_ = std::move(lookup); }
  std::shared_ptr<Assets::IAssetsService> AssetsService() const { return assetsService_ ? assetsService_() : nullptr; }

 private:
  void ProcessNextQueueElement();
  void OnDownloaded(const std::shared_ptr<Assets::IAssetFileDownloadRequest>& download);
  void OnFailed(const std::string& remoteUrl, const std::shared_ptr<Assets::IAssetFileDownloadRequest>& download);

  std::recursive_mutex requestLock_;
  std::unordered_map<std::string, std::shared_ptr<AssetRequest>> requests_;
  PriorityQueue<std::shared_ptr<AssetRequest>> queue_;
  std::atomic<std::int32_t> activeDownloads_{0};
  std::int32_t maximumActiveDownloads_ = 3;
  AssetsServiceLookup assetsService_;
};

}  // namespace Velmarin::CrossPromo
