#pragma once
// The other mobile platform's request for an ad signature (route "api/get-skad-signature"),
// with snake_case JSON keys; its text form is its JSON. Never sent on Android.

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Modules/JsonSerializer/SerializeToJsonAsAttribute.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class SignRequest : public System::Object {
 public:
  std::optional<std::string> promotedAppId;
  std::optional<std::string> sourceAppId;
  std::optional<std::string> adUnit;
  std::optional<std::string> apiVersion = std::string("2.1");
  std::uint16_t fidelityType = 0;

  std::string ToString() const override;

  static void VisitFields(System::FieldList<SignRequest>& f) {
    using Serialization::Json::SerializeToJsonAsAttribute;
    f.Public("promotedAppId", &SignRequest::promotedAppId).With<SerializeToJsonAsAttribute>("promoted_app_id");
    f.Public("sourceAppId", &SignRequest::sourceAppId).With<SerializeToJsonAsAttribute>("source_app_id");
    f.Public("adUnit", &SignRequest::adUnit).With<SerializeToJsonAsAttribute>("ad_unit");
    f.Public("apiVersion", &SignRequest::apiVersion).With<SerializeToJsonAsAttribute>("api_version");
    f.Public("fidelityType", &SignRequest::fidelityType).With<SerializeToJsonAsAttribute>("fidelity_type");
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
