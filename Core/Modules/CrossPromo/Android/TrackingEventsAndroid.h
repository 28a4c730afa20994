#pragma once
// The Android build's tracking addresses: the base macros, then "{GAID}" (the cross-promotion
// service's advertising id, all zeros until one was obtained) and "{OS_VERSION}" (the
// engine's operating-system text).

#include <memory>
#include <string_view>

#include "Core/Modules/CrossPromo/Tracking/TrackingEvents.h"

namespace Velmarin::CrossPromo {

class TrackingEventsAndroid : public TrackingEvents {
 public:
  static constexpr std::string_view GaidKey = "{GAID}";

  explicit TrackingEventsAndroid(std::shared_ptr<AdData> adData) : TrackingEvents(std::move(adData)) {}

  ReplaceMap BuildReplaceMap() override;
};

}  // namespace Velmarin::CrossPromo
