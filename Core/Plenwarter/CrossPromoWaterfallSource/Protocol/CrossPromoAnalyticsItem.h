#pragma once
// One tracking address (it may hold macros); `method` is not read.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class CrossPromoAnalyticsItem : public System::Object {
 public:
  std::optional<std::string> uri;
  std::optional<std::string> method;

  static void VisitFields(System::FieldList<CrossPromoAnalyticsItem>& f) {
    f.Public("uri", &CrossPromoAnalyticsItem::uri);
    f.Public("method", &CrossPromoAnalyticsItem::method);
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
