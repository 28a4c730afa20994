#pragma once
// The mediation network's configuration, node "LevelPlayConfigNode":
//
//   "LevelPlayConfigNode": {
//     "appKey": "...", "adMobAppId": "...", "serviceId": "...",   // account data
//     "segmentName": "istestwithbid",          // the user segment set at start
//     "enableTestSuite": false, "enableAdaptersDebug": false,     // debug switches
//     "shouldTrackNetworkState": true, "automaticRewardedLoading": true,
//     "interstitialDynamicSegmentation": false, "rewardedDynamicSegmentation": false,
//     "dynamicSegments": [ {"segmentName": "HighestValuable", "appleThreshold": 300,
//                           "androidThreshold": 300}, ... ],      // highest thresholds first
//     "appleAdapters": [], "androidAdapters": []                  // editor data
//   }
//
// The class defaults are the development defaults (test suite and adapter debug on); the
// shipped configuration resource sets the release values.
//
// The segment table: a loaded ad's eCPM picks the row reached by walking the table from its
// first row while the eCPM is at most the row's threshold (`PickSegment`).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements::LevelPlay {

// One mediation adapter the build may carry (editor data; not read at run time).
class AdapterUseChoice : public System::Object {
 public:
  std::string adapterName;
  bool use = true;
  bool isRequired = false;
  bool isDefault = false;

  static void VisitFields(System::FieldList<AdapterUseChoice>& f) {
    f.Public("adapterName", &AdapterUseChoice::adapterName);
    f.Public("use", &AdapterUseChoice::use);
    f.Public("isRequired", &AdapterUseChoice::isRequired);
    f.Public("isDefault", &AdapterUseChoice::isDefault);
  }
};

// One row of the segment table: the segment and its eCPM thresholds per platform.
class DynamicSegment : public System::Object {
 public:
  DynamicSegment() = default;
  DynamicSegment(std::string name, double apple, double android)
      : segmentName(std::move(name)), appleThreshold(apple), androidThreshold(android) {}

  std::string segmentName;
  double appleThreshold = 0.0;
  double androidThreshold = 0.0;

  static void VisitFields(System::FieldList<DynamicSegment>& f) {
    f.Public("segmentName", &DynamicSegment::segmentName);
    f.Public("appleThreshold", &DynamicSegment::appleThreshold);
    f.Public("androidThreshold", &DynamicSegment::androidThreshold);
  }
};

class LevelPlayConfigNode : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "LevelPlayConfigNode";
  // A placeholder of the consent platform's 9-character service id; the configuration sets
  // the account's id.
  static constexpr std::string_view DefaultServiceId = "invalidId";

  LevelPlayConfigNode();
  ~LevelPlayConfigNode() override;

  std::string Key() const override { return std::string(ConfigKey); }
  // Sorts the segment table by `appleThreshold`, highest first, then the base validation.
  bool Validate() override;

  // The default segment table, in its order.
  static std::vector<DynamicSegment> DefaultDynamicSegments();

  // The segment a loaded ad of this eCPM moves the user to, from the table in its stored
  // order; none when the first row's threshold is already below the eCPM. `android` picks
  // the `androidThreshold` column, otherwise `appleThreshold`.
  std::optional<std::string> PickSegment(double ecpm, bool android) const;
  // The same for the running platform (Android reads `androidThreshold`).
  std::optional<std::string> PickSegment(double ecpm) const;

  std::vector<AdapterUseChoice> appleAdapters;
  std::vector<AdapterUseChoice> androidAdapters;
  std::string appKey = "invalid";
  std::string adMobAppId = "invalid";
  std::string segmentName = "istestwithbid";
  bool enableTestSuite = true;
  bool enableAdaptersDebug = true;
  std::string serviceId = std::string(DefaultServiceId);
  bool shouldTrackNetworkState = true;
  bool automaticRewardedLoading = true;
  bool interstitialDynamicSegmentation = false;
  bool rewardedDynamicSegmentation = false;
  std::vector<DynamicSegment> dynamicSegments = DefaultDynamicSegments();

  static void VisitFields(System::FieldList<LevelPlayConfigNode>& f) {
    f.Public("appleAdapters", &LevelPlayConfigNode::appleAdapters);
    f.Public("androidAdapters", &LevelPlayConfigNode::androidAdapters);
    f.Public("appKey", &LevelPlayConfigNode::appKey);
    f.Public("adMobAppId", &LevelPlayConfigNode::adMobAppId);
    f.Public("segmentName", &LevelPlayConfigNode::segmentName);
    f.Public("enableTestSuite", &LevelPlayConfigNode::enableTestSuite);
    f.Public("enableAdaptersDebug", &LevelPlayConfigNode::enableAdaptersDebug);
    f.Public("serviceId", &LevelPlayConfigNode::serviceId);
    f.Public("shouldTrackNetworkState", &LevelPlayConfigNode::shouldTrackNetworkState);
    f.Public("automaticRewardedLoading", &LevelPlayConfigNode::automaticRewardedLoading);
    f.Public("interstitialDynamicSegmentation", &LevelPlayConfigNode::interstitialDynamicSegmentation);
    f.Public("rewardedDynamicSegmentation", &LevelPlayConfigNode::rewardedDynamicSegmentation);
    f.Public("dynamicSegments", &LevelPlayConfigNode::dynamicSegments);
  }
};

}  // namespace Velmarin::Advertisements::LevelPlay
