/*
 * Plain data for one store target, held by CrossPromoClickTarget beside the Android ones. It is a
 * type of its own because it identifies the app by appleId and productPageId, where the Android
 * target has bundleId and utmSource.
 */
#pragma once
// The other mobile platform's store target of a promoted app.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class CrossPromoAppStoreClickTarget : public System::Object {
 public:
  // The optional texts stay without a value when the answer lacks them, while the two flags start
  // as false.
  std::optional<std::string> url;
  bool useDefaultPage = false;
  std::optional<std::string> appleId;
  std::optional<std::string> productPageId;
  bool ignoreWhitelist = false;

  static void VisitFields(System::FieldList<CrossPromoAppStoreClickTarget>& f) {
    f.Public("url", &CrossPromoAppStoreClickTarget::url);
    f.Public("useDefaultPage", &CrossPromoAppStoreClickTarget::useDefaultPage);
    f.Public("appleId", &CrossPromoAppStoreClickTarget::appleId);
    f.Public("productPageId", &CrossPromoAppStoreClickTarget::productPageId);
    f.Public("ignoreWhitelist", &CrossPromoAppStoreClickTarget::ignoreWhitelist);
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
