/*
 * Makes an embedded square from the queue's next ready element, or returns null when the
 * controller is unavailable or no queue or element is found.
 */
#include "Core/Modules/CrossPromo/Controllers/EmbeddedSquareController.h"

#include "Core/Modules/CrossPromo/EmbeddedSquare/EmbeddedSquare.h"
#include "Core/Modules/CrossPromo/Model/DisplayedAdInfo.h"
#include "Core/Modules/Logger/Log.h"

namespace Velmarin::CrossPromo {

std::shared_ptr<IAd> EmbeddedSquareController::GetAdForPlacement(const std::optional<std::string>& placement) {
  if (!IsAvailable()) return nullptr;
  const std::shared_ptr<AdQueue> queue = FindQueue(placement);
  if (!queue) return nullptr;
  const std::shared_ptr<AdData> element = queue->GetNextReadyQueueElement(false, true);
  if (!element) return nullptr;
  // An element may have no content list; it then counts as zero. The log shows positions from one,
  // so index 0 of 3 reads "1 out of 3".
  const std::size_t contentCount = element->contents ? element->contents->size() : 0;
  Log::InfoFormat("[CP] Created embedded square ad with content at index {0} out of {1}.", element->ContentIndex + 1,
                  contentCount);
  // The square gets its own copy of the ad info and a weak pointer to this controller, so a square
  // still held elsewhere doesn't keep the controller alive.
  return std::make_shared<EmbeddedSquare>(element->localContentAssetUrl().value_or(""),
                                          DisplayedAdInfo::FromAdData(element, placement).Copy(), weak_from_this());
}

}  // namespace Velmarin::CrossPromo
