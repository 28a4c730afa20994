/*
 * Sorts waterfall entries into one queue per placement and answers availability from those queues.
 * SetWaterfallsData has to run first, since IsAdAvailableForPlacement refuses everything until
 * then. Lookups share FindQueue, so a test and the advance that follows it reach the same queue,
 * including through the default placement.
 */
#include "Core/Modules/CrossPromo/Queues/AdUnitControllerBase.h"

#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::CrossPromo {

void AdUnitControllerBase::SetWaterfallsData(const std::vector<WaterfallEntry>& entries) {
  for (const WaterfallEntry& entry : entries) {
    // An entry without a placement goes into the queue keyed by the empty string, which is also
    // where FindQueue looks first for a missing placement.
    const std::string placement = entry.targetPlacement.value_or("");
    std::shared_ptr<AdQueue>* found = queues.Find(placement);
    std::shared_ptr<AdQueue> queue = found ? *found : nullptr;
    if (!queue) {
      queue = std::make_shared<AdQueue>(service_, placement);
      queues.Add(placement, queue);
    }
    // A later answer for the placement (each consent change asks again) brings the same
    // apps: an app already queued keeps its element, so the queue stays bounded.
    if (queue->ContainsApp(entry.internalId)) continue;
    queue->Append(AdData::FromWaterfallEntry(entry));
  }
  std::int32_t adsDownloadedInAdvance = 1;
  if (const std::shared_ptr<AdUnitConfiguration> configuration = service_.GetAdUnitConfiguration(SupportedAdUnit()))
    adsDownloadedInAdvance = configuration->adsDownloadedInAdvance;
  for (const auto& [placement, queue] : queues) {
    // The offline queue passes its whole size as the count: with 10 ads queued it passes 10, where
    // another queue without a configuration passes 1.
    queue->StartDownloadingAssets(placement == CrossPromoConfigNode::OfflineQueueName ? queue->Size()
                                                                                     : adsDownloadedInAdvance);
  }
  // Set after any answer, even an empty one; whether an ad can be shown is left to the queue.
  isAvailable_ = true;
}

std::shared_ptr<AdQueue> AdUnitControllerBase::FindQueue(const std::optional<std::string>& placement) const {
  if (const auto* queue = queues.Find(placement.value_or(""))) return *queue;
  if (const auto* queue = queues.Find(DefaultPlacement())) return *queue;
  return nullptr;
}

bool AdUnitControllerBase::IsAdAvailableForPlacement(const std::optional<std::string>& placement) {
  if (!isAvailable_) return false;
  const std::shared_ptr<AdQueue> queue = FindQueue(placement);
  // This test runs the real selection, so it can move the cursor and start downloads. It requires
  // a video address but not a host page address.
  return queue && queue->GetNextReadyQueueElement(false, true) != nullptr;
}

void AdUnitControllerBase::AdvanceQueue(const std::optional<std::string>& placement) {
  // An empty placement is refused here, although FindQueue would fall back to the default queue.
  if (IsNullOrEmpty(placement)) {
    Exceptions::Throw(System::ArgumentNullException("placement"));
    return;
  }
  if (const std::shared_ptr<AdQueue> queue = FindQueue(placement)) queue->Advance();
}

std::string AdUnitControllerBase::ConfiguredDefaultPlacement() const {
  if (const auto configuration = service_.GetAdUnitConfiguration(SupportedAdUnit()))
    return configuration->defaultPlacementIdentifier;
  return "default";
}

}  // namespace Velmarin::CrossPromo
