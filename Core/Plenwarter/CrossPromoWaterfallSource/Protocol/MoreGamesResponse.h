#pragma once
// The answer to the More Games query: the catalogue page and, per product id, its store
// targets and tracking addresses.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoAnalytics.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoClickTarget.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class MoreGamesResponse : public System::Object {
 public:
  std::optional<std::string> htmlUrl;
  std::optional<OrderedMap<std::shared_ptr<CrossPromoClickTarget>>> clickTargets;
  std::optional<OrderedMap<std::shared_ptr<CrossPromoAnalytics>>> analytics;

  static void VisitFields(System::FieldList<MoreGamesResponse>& f) {
    f.Public("htmlUrl", &MoreGamesResponse::htmlUrl);
    f.Public("clickTargets", &MoreGamesResponse::clickTargets);
    f.Public("analytics", &MoreGamesResponse::analytics);
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
