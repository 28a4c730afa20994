#pragma once
// The other mobile platform's install-attribution payload: the identifiers and the app. Its
// JSON keys are snake_case ("tracking_idfa", "tracking_idfv", "app_id"). Never sent on Android.

#include <optional>
#include <string>

#include "Core/Modules/JsonSerializer/SerializeToJsonAsAttribute.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class PayloadBase : public System::Object {
 public:
  std::optional<std::string> idfa;
  std::optional<std::string> idfv;
  std::optional<std::string> appId;

  static void VisitFields(System::FieldList<PayloadBase>& f) {
    using Serialization::Json::SerializeToJsonAsAttribute;
    f.Public("idfa", &PayloadBase::idfa).With<SerializeToJsonAsAttribute>("tracking_idfa");
    f.Public("idfv", &PayloadBase::idfv).With<SerializeToJsonAsAttribute>("tracking_idfv");
    f.Public("appId", &PayloadBase::appId).With<SerializeToJsonAsAttribute>("app_id");
  }
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
