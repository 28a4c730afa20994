#pragma once
// The node "activityConfig":
//
//   "activityConfig": { "activityStateKey": "activity" }
//
// - `activityStateKey`: the identifier of the state that stands for the activity in the
//   state machine (used only when a state service is bound).

#include <string>
#include <string_view>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin {

class ActivityConfig : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "activityConfig";
  static constexpr std::string_view DefaultNodeFileName = "Activity Config Node";

  std::string Key() const override { return std::string(ConfigKey); }
  bool SupportsGoogleSheets() const override { return false; }

  std::string activityStateKey = "activity";

  static void VisitFields(System::FieldList<ActivityConfig>& f) {
    f.Public("activityStateKey", &ActivityConfig::activityStateKey);
  }
};

}  // namespace Velmarin
