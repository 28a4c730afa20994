/*
 * Hands out icon ads for different apps and keeps each one in a registry under a new id until it
 * is reported unloaded. The registry is also what the search consults: an app found there is
 * skipped and the queue advanced. The registry owns the icons while they point back weakly, so
 * neither side keeps the other alive in a circle.
 */
#include "Core/Modules/CrossPromo/Controllers/InteractiveIconsController.h"

#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIcon.h"
#include "Core/Modules/CrossPromo/Model/DisplayedAdInfo.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Guid.h"

namespace Velmarin::CrossPromo {

bool InteractiveIconsController::HasIconFor(const std::optional<std::string>& internalIdentifier) const {
  for (const auto& [id, icon] : icons)
    if (icon && icon->AdInfo().promotedAppId == internalIdentifier) return true;
  return false;
}

std::shared_ptr<IAd> InteractiveIconsController::GetAdForPlacement(const std::optional<std::string>& placement) {
  if (!IsAvailable()) return nullptr;
  const std::shared_ptr<AdQueue> queue = FindQueue(placement);
  if (!queue) return nullptr;
  std::shared_ptr<AdData> element = queue->GetNextReadyQueueElement(false, true);
  if (!element) return nullptr;
  // Marks where the walk began. With A, B and C queued and icons alive for A and B, two advances
  // reach C; if C has one too, the next probe finds A again and the result is null. The advances
  // made are not undone.
  const Text firstProbed = element->internalIdentifier;
  // Every element of the queue is probed at most once: an app that stops being ready while
  // the others all have icons would otherwise keep the walk going for ever.
  for (std::int32_t steps = 0; HasIconFor(element->internalIdentifier); ++steps) {
    if (steps >= queue->Size()) return nullptr;
    AdvanceQueue(placement);
    element = queue->GetNextReadyQueueElement(false, true);
    if (!element || element->internalIdentifier == firstProbed) return nullptr;
  }

  const std::string id = System::Guid::NewGuidText();
  const std::string asset = element->localContentAssetUrl().value_or("");
  auto icon = std::make_shared<InteractiveIcons::InteractiveIcon>(
      id, asset, DisplayedAdInfo::FromAdData(element, placement), weak_from_this());
  // Registered before it is returned, so the next request already sees this app as taken.
  icons.Add(id, icon);
  Log::InfoFormat("[CP] Add icon id to icons. Id: {0} Uri: {1}.", id, asset);
  AdvanceQueue(placement);
  const std::size_t contentCount = element->contents ? element->contents->size() : 0;
  Log::InfoFormat("[CP] Created interactive icon ad with content at index {0} out of {1}.", element->ContentIndex + 1,
                  contentCount);
  return icon;
}

void InteractiveIconsController::OnAdUnloaded(const std::string& adId) {
  Log::InfoFormat("[CP] Icon with id {0} has been unloaded.", adId);
  // The registry may hold the last reference, in which case the icon is destroyed in this call;
  // nothing after it uses the icon or its id.
  icons.Remove(adId);
}

}  // namespace Velmarin::CrossPromo
