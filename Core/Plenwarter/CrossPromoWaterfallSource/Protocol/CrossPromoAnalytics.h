#pragma once
// The tracking addresses of a promoted app; a list the answer lacks stays absent.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoAnalyticsItem.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class CrossPromoAnalytics : public System::Object {
 public:
  std::optional<std::vector<std::shared_ptr<CrossPromoAnalyticsItem>>> onClick;
  std::optional<std::vector<std::shared_ptr<CrossPromoAnalyticsItem>>> onImpression;

  static void VisitFields(System::FieldList<CrossPromoAnalytics>& f) {
    f.Public("onClick", &CrossPromoAnalytics::onClick);
    f.Public("onImpression", &CrossPromoAnalytics::onImpression);
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
