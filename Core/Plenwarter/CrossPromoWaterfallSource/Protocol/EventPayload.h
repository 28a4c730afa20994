/*
 * Describes one ad event as JSON, adding its own fields to those of PayloadBase. Each member is
 * registered under its C++ name and given a separate JSON key through an attribute.
 */
#pragma once
// The other mobile platform's event payload (an ad event of a promoted app), with snake_case
// JSON keys. Never sent on Android.

#include <optional>
#include <string>

#include "Core/Modules/JsonSerializer/SerializeToJsonAsAttribute.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/Protocol/PayloadBase.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class EventPayload : public PayloadBase {
 public:
  std::optional<std::string> eventType;
  std::optional<std::string> adUnitType;
  std::optional<std::string> promotedAppName;
  std::optional<std::string> promotedAppId;
  std::optional<std::string> promotedAppType;
  std::optional<std::string> clickTrackingUrl;
  std::optional<std::string> assetUrl;

  // Registers only the fields declared in this class, not those of PayloadBase.
  static void VisitFields(System::FieldList<EventPayload>& f) {
    using Serialization::Json::SerializeToJsonAsAttribute;
    f.Public("eventType", &EventPayload::eventType).With<SerializeToJsonAsAttribute>("event_type");
    // The key is not the member name in snake_case: adUnitType is written as "placement_name".
    // Likewise clickTrackingUrl becomes "url" and assetUrl becomes "asset", so these keys cannot
    // be derived from the member names.
    f.Public("adUnitType", &EventPayload::adUnitType).With<SerializeToJsonAsAttribute>("placement_name");
    f.Public("promotedAppName", &EventPayload::promotedAppName).With<SerializeToJsonAsAttribute>("promoted_app_name");
    f.Public("promotedAppId", &EventPayload::promotedAppId).With<SerializeToJsonAsAttribute>("promoted_app_id");
    f.Public("promotedAppType", &EventPayload::promotedAppType).With<SerializeToJsonAsAttribute>("promoted_app_type");
    f.Public("clickTrackingUrl", &EventPayload::clickTrackingUrl).With<SerializeToJsonAsAttribute>("url");
    f.Public("assetUrl", &EventPayload::assetUrl).With<SerializeToJsonAsAttribute>("asset");
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
