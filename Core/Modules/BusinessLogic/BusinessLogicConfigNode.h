#pragma once
// The node "businessLogic": the revenue ladders and whether remote values adjust them.
//
//   "businessLogic": { "importFirebaseConfig": true, "debugMode": false,
//                      "firebaseAdRevenueThresholds": {"thresholds": [0, 0.1, ...], "eventsEnabled": true},
//                      "mmpAdRevenueThresholds": {...}, "facebookAdRevenueThresholds": {...},
//                      "mmpIapRevenueThresholds": {...}, "facebookIapRevenueThresholds": {...} }
//
// - `importFirebaseConfig`: fetch remote configuration at start and apply its revenue keys.
// - `debugMode`: sandboxed purchases are ignored.
// - Thresholds are US dollars of lifetime revenue, ascending with 0 first. The ad ladders'
//   objects are used by the trackers directly (remote values switch their `eventsEnabled`).

#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/BusinessLogic/RevenueLadder.h"
#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::BusinessLogic {

class BusinessLogicConfigNode : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "businessLogic";

  std::string Key() const override { return std::string(ConfigKey); }

  bool importFirebaseConfig = true;
  ThresholdCalculatorConfiguration firebaseAdRevenueThresholds{{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 1.0f, 2.0f}, true};
  ThresholdCalculatorConfiguration mmpAdRevenueThresholds{{0.0f, 0.3f, 0.4f, 0.5f, 0.7f, 1.0f, 2.0f}, false};
  ThresholdCalculatorConfiguration facebookAdRevenueThresholds{
      {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f,
       10.0f, 20.0f, 50.0f},
      true};
  ThresholdCalculatorConfiguration mmpIapRevenueThresholds{{0.0f}, false};
  ThresholdCalculatorConfiguration facebookIapRevenueThresholds{{0.0f}, false};
  bool debugMode = false;

  static void VisitFields(System::FieldList<BusinessLogicConfigNode>& f) {
    f.Public("importFirebaseConfig", &BusinessLogicConfigNode::importFirebaseConfig);
    f.Public("firebaseAdRevenueThresholds", &BusinessLogicConfigNode::firebaseAdRevenueThresholds);
    f.Public("mmpAdRevenueThresholds", &BusinessLogicConfigNode::mmpAdRevenueThresholds);
    f.Public("facebookAdRevenueThresholds", &BusinessLogicConfigNode::facebookAdRevenueThresholds);
    f.Public("mmpIapRevenueThresholds", &BusinessLogicConfigNode::mmpIapRevenueThresholds);
    f.Public("facebookIapRevenueThresholds", &BusinessLogicConfigNode::facebookIapRevenueThresholds);
    f.Public("debugMode", &BusinessLogicConfigNode::debugMode);
  }
};

}  // namespace Velmarin::BusinessLogic
