/*
 * Groups one product's store targets, as found under its product id in the More Games answer.
 * GetAndroidStoreTarget chooses among the three Android members by platform id, and never returns
 * appStore or web.
 */
#pragma once
// Where a click on a promoted app leads, per store; any target may be absent.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoAndroidTarget.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoAppStoreClickTarget.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/CrossPromoWebTarget.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class CrossPromoClickTarget : public System::Object {
 public:
  std::shared_ptr<CrossPromoAppStoreClickTarget> appStore;
  std::shared_ptr<CrossPromoWebTarget> web;
  // The fallback for an install whose own store has no target here. When it is absent too, the
  // product is skipped, so a product meant for every Android install needs this one.
  std::shared_ptr<CrossPromoAndroidTarget> googlePlay;
  std::shared_ptr<CrossPromoAndroidTarget> amazonStore;
  std::shared_ptr<CrossPromoAndroidTarget> samsungStore;

  static void VisitFields(System::FieldList<CrossPromoClickTarget>& f) {
    f.Public("appStore", &CrossPromoClickTarget::appStore);
    f.Public("web", &CrossPromoClickTarget::web);
    f.Public("googlePlay", &CrossPromoClickTarget::googlePlay);
    f.Public("amazonStore", &CrossPromoClickTarget::amazonStore);
    f.Public("samsungStore", &CrossPromoClickTarget::samsungStore);
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
