/*
 * Takes each file request from waiting to running to a stored local path. QueueAssetDownload
 * registers or re-prioritises a request, ProcessNextQueueElement starts one if a slot is free, and
 * OnDownloaded or OnFailed gives the slot back and calls it again, so the queue drains itself. A
 * request's state is spread over three places that must agree: its presence in queue_, its
 * isBeingDownloaded flag and its localUrl.
 */
#include "Core/Modules/CrossPromo/Prefetch/AssetsDownloadManager.h"

#include <algorithm>

#include "Core/Modules/CrossPromo/Networking/NetworkHandler.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"

namespace Velmarin::CrossPromo {

AssetsDownloadManager::AssetsDownloadManager() : assetsService_([] { return Core::Assets(); }) {}

void AssetsDownloadManager::QueueAssetDownload(const std::string& remoteUrl, bool isContent,
                                               const std::shared_ptr<AdData>& element, std::int32_t priority) {
  // The lock stays held through the ProcessNextQueueElement call at the end, which takes it again;
  // this works only because the mutex is recursive.
  std::lock_guard lock(requestLock_);
  if (auto it = requests_.find(remoteUrl); it != requests_.end()) {
    const std::shared_ptr<AssetRequest>& request = it->second;
    // The ad is listed whatever the state of the request, so a download already running will still
    // deliver its path to this ad in OnDownloaded.
    request->elements.push_back(element);
    if (request->localUrl.empty()) {
      if (!request->isBeingDownloaded) {
        if (const std::optional<float> current = queue_.GetPriority(request)) {
          // Halving both values makes repeated demand more urgent each time. A request waiting at
          // 2 and asked for again at 2 drops to 1, and a third demand at 2 gives min(0.5, 1) =
          // 0.5.
          queue_.UpdatePriority(request, std::min(*current / 2.0f, static_cast<float>(priority) / 2.0f));
        } else {
          // Put back after a download that failed offline: wanted again, so it waits again.
          queue_.Enqueue(request, static_cast<float>(priority));
        }
      }
    } else if (const auto content = element ? element->CurrentContent() : nullptr) {
      // Here the caller's isContent picks the asset to fill, while OnDownloaded goes by the flag
      // stored with the first request.
      if (isContent) {
        if (const auto video = content->VideoAsset()) video->LocalUri = request->localUrl;
      } else if (const auto html = content->HtmlAsset()) {
        html->LocalUri = request->localUrl;
      }
    }
  } else {
    auto request = std::make_shared<AssetRequest>();
    request->remoteUrl = remoteUrl;
    request->isContent = isContent;
    request->elements.push_back(element);
    requests_.emplace(remoteUrl, request);
    queue_.Enqueue(request, static_cast<float>(priority));
  }
  ProcessNextQueueElement();
}

// Starts at most one download per call, so it has to run after each new demand and after each
// finished download. With the limit at 3 and three downloads running it returns at once, and the
// request stays in the queue.
void AssetsDownloadManager::ProcessNextQueueElement() {
  std::lock_guard lock(requestLock_);
  if (activeDownloads_.load() >= maximumActiveDownloads_ || queue_.Count() == 0) return;
  // The slot is counted before the service is called, because a cached file can report inside that
  // call and OnDownloaded lowers the count there.
  ++activeDownloads_;
  const std::shared_ptr<AssetRequest> request = queue_.Dequeue();
  request->isBeingDownloaded = true;
  const std::shared_ptr<Assets::IAssetsService> assets = AssetsService();
  if (!assets) return;
  // The callbacks hold only a weak pointer, so a running download does not keep the manager alive
  // and a late report is dropped. The manager must be owned by a shared_ptr, otherwise this
  // pointer is empty and no report arrives.
  const std::weak_ptr<AssetsDownloadManager> weak = weak_from_this();
  const std::string url = request->remoteUrl;
  assets->DownloadTemporaryResource(
      url, 1, nullptr,
      [weak](const std::shared_ptr<Assets::IAssetFileDownloadRequest>& download) {
        if (const auto self = weak.lock()) self->OnDownloaded(download);
      },
      [weak, url](const std::shared_ptr<Assets::IAssetFileDownloadRequest>& download) {
        if (const auto self = weak.lock()) self->OnFailed(url, download);
      });
}

void AssetsDownloadManager::OnDownloaded(const std::shared_ptr<Assets::IAssetFileDownloadRequest>& download) {
  const std::string fileUrl = download ? download->FileUrl() : std::string();
  const std::string destination = download ? download->DestinationPath().value_or("") : std::string();
  Log::InfoFormat("[CP] Received asset {0} {1}", fileUrl, destination);
  {
    std::lock_guard lock(requestLock_);
    // The request is looked up by the address the download reports, so that address must equal the
    // remoteUrl it was queued under.
    if (auto it = requests_.find(fileUrl); it != requests_.end()) {
      const std::shared_ptr<AssetRequest>& request = it->second;
      // A non-empty localUrl marks the request as finished; later demands then take the path
      // directly instead of queueing.
      request->localUrl = destination;
      for (const std::shared_ptr<AdData>& element : request->elements) {
        const auto content = element ? element->CurrentContent() : nullptr;
        if (!content) continue;
        if (request->isContent) {
          // A creative that rotated to one without a video keeps its page: a video file is
          // never a page.
          if (const auto video = content->VideoAsset()) video->LocalUri = request->localUrl;
        } else if (const auto html = content->HtmlAsset()) {
          html->LocalUri = request->localUrl;
        }
      }
    } else {
      Log::WarningFormat("[CP] Could not find matching request for url {0}", fileUrl);
    }
  }
  // The slot must be freed before the next element is tried: at the limit of 3 the count falls to
  // 2 and one waiting request can start.
  --activeDownloads_;
  ProcessNextQueueElement();
}

void AssetsDownloadManager::OnFailed(const std::string& remoteUrl,
                                     const std::shared_ptr<Assets::IAssetFileDownloadRequest>& download) {
  --activeDownloads_;
  if (NetworkHandler::Offline()) {
    // No connection says nothing about the file: let the next demand fetch it again.
    std::lock_guard lock(requestLock_);
    // Only the flag is reset. The request is not in queue_ any more, so it waits until
    // QueueAssetDownload finds it without a priority and enqueues it again.
    if (auto it = requests_.find(remoteUrl); it != requests_.end()) it->second->isBeingDownloaded = false;
    ProcessNextQueueElement();
    return;
  }
  // With the network up, isBeingDownloaded stays set and localUrl stays empty, so later demands
  // add their ad to the list but start nothing.
  Log::ErrorFormat("[CP] Could not download asset {0} with error {1} status code {2}", remoteUrl,
                   download ? download->Error() : std::string(), download ? download->StatusCode() : 0);
  ProcessNextQueueElement();
}

void AssetsDownloadManager::StopAllDownloads() {
  std::lock_guard lock(requestLock_);
  // Cleared requests stay registered and not started, so a later demand for the same address puts
  // them back in the queue.
  queue_.Clear();
}

bool AssetsDownloadManager::IsQueued(const std::string& assetUrl) {
  std::lock_guard lock(requestLock_);
  const auto it = requests_.find(assetUrl);
  // Being registered is not enough, since running and finished requests stay in requests_ after
  // they leave the queue.
  return it != requests_.end() && queue_.Contains(it->second);
}

std::shared_ptr<AssetRequest> AssetsDownloadManager::FindRequest(const std::string& remoteUrl) {
  std::lock_guard lock(requestLock_);
  const auto it = requests_.find(remoteUrl);
  return it != requests_.end() ? it->second : nullptr;
}

std::optional<float> AssetsDownloadManager::QueuedPriority(const std::string& remoteUrl) {
  std::lock_guard lock(requestLock_);
  const auto it = requests_.find(remoteUrl);
  return it != requests_.end() ? queue_.GetPriority(it->second) : std::nullopt;
}

}  // namespace Velmarin::CrossPromo
