#pragma once
// The apps of one format ("embedded", "banner", "interstitial", "rewarded",
// "interactiveIcons") in the order they are to be shown.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/QueueItem.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class CrossPromoQueue : public System::Object {
 public:
  std::optional<std::string> adUnit;
  std::vector<std::shared_ptr<QueueItem>> queue;

  static void VisitFields(System::FieldList<CrossPromoQueue>& f) {
    f.Public("adUnit", &CrossPromoQueue::adUnit);
    f.Public("queue", &CrossPromoQueue::queue);
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
