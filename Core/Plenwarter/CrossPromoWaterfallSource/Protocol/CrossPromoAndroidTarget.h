/*
 * Plain data read from the server's answer. The same type serves all three Android stores, so a
 * target does not say which store it belongs to; GetAndroidStoreTarget reports that separately
 * through vendorBundleId.
 */
#pragma once
// An Android store target of a promoted app (Google Play, Amazon or Samsung).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class CrossPromoAndroidTarget : public System::Object {
 public:
  // Copied to the ad record as its storeUrl, together with the page flag, bundleId and utmSource.
  std::optional<std::string> url;
  bool useDefaultPage = false;
  std::optional<std::string> bundleId;
  std::optional<std::string> utmSource;
  bool ignoreWhitelist = false;

  static void VisitFields(System::FieldList<CrossPromoAndroidTarget>& f) {
    f.Public("url", &CrossPromoAndroidTarget::url);
    f.Public("useDefaultPage", &CrossPromoAndroidTarget::useDefaultPage);
    f.Public("bundleId", &CrossPromoAndroidTarget::bundleId);
    f.Public("utmSource", &CrossPromoAndroidTarget::utmSource);
    f.Public("ignoreWhitelist", &CrossPromoAndroidTarget::ignoreWhitelist);
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
