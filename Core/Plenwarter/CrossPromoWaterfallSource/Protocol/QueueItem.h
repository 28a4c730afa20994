/*
 * Carries one app's names, files, store targets and tracking lists from the parsed answer to
 * ConvertToWaterfallEntry, which turns it into a queue entry or skips it.
 */
#pragma once
// One promoted app of a format's queue.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoAnalytics.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoClickTarget.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/QueueAsset.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class QueueItem : public System::Object {
 public:
  std::optional<std::string> productName;
  std::optional<std::string> productId;
  // Missing and empty are treated alike by the conversion: the item is skipped.
  std::optional<std::vector<std::shared_ptr<QueueAsset>>> assets;
  // A newly made item already has an empty target object here, not null.
  std::shared_ptr<CrossPromoClickTarget> clickTargets = std::make_shared<CrossPromoClickTarget>();
  // Null is allowed and means no tracking addresses; a present object must have both its lists, or
  // the conversion throws.
  std::shared_ptr<CrossPromoAnalytics> analytics;
  std::optional<std::string> creativeId;
  std::optional<std::string> creativeName;
  std::optional<std::string> clickTarget;

  static void VisitFields(System::FieldList<QueueItem>& f) {
    f.Public("productName", &QueueItem::productName);
    f.Public("productId", &QueueItem::productId);
    f.Public("assets", &QueueItem::assets);
    f.Public("clickTargets", &QueueItem::clickTargets);
    f.Public("analytics", &QueueItem::analytics);
    f.Public("creativeId", &QueueItem::creativeId);
    f.Public("creativeName", &QueueItem::creativeName);
    f.Public("clickTarget", &QueueItem::clickTarget);
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
