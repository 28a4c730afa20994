#pragma once
// The default selector's configuration, node "QvsdkSelectorConfigNode":
//
//   "QvsdkSelectorConfigNode": {
//     "importFirebaseConfig": true, "firebaseConfigWaitTimeoutMs": 10000,
//     "interstitialConfiguration": { "cpAdInterval": 3, ... },
//     "rewardedVideoConfiguration": { ... }, "bannerConfiguration": { ... },
//     "waitBeforeRetry": 100
//   }
//
// - `importFirebaseConfig`: overwrite the per-format settings with remote values.
// - `firebaseConfigWaitTimeoutMs` (ms): how long a selection waits for remote values that are
//   still being fetched.
// - The three per-format entries exist only when the configuration carries them (a new node
//   has none); a format without entry uses default settings and imports no remote values.
// - `waitBeforeRetry` (ms): the pause between two selection cycles.
//
// The node object is shared by every selector (the configuration hands out one object per
// subtree), so remote values written into an entry reach every selector of that format.

#include <memory>
#include <string>
#include <string_view>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorAdUnitConfig.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Advertisements::Selectors {

class QvsdkSelectorConfigNode : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "QvsdkSelectorConfigNode";
  static constexpr int DefaultFirebaseConfigWaitTimeoutMs = 10000;
  static constexpr int DefaultWaitBeforeRetry = 100;

  QvsdkSelectorConfigNode();
  ~QvsdkSelectorConfigNode() override;

  std::string Key() const override { return std::string(ConfigKey); }

  // The entry of the format whose result contract is `resultContract` (interstitial,
  // rewarded or banner); null when the node has none or the format has no entry field.
  std::shared_ptr<QvsdkSelectorAdUnitConfig> EntryFor(const System::Type& resultContract) const;

  bool importFirebaseConfig = true;
  int firebaseConfigWaitTimeoutMs = DefaultFirebaseConfigWaitTimeoutMs;
  std::shared_ptr<QvsdkSelectorAdUnitConfig> interstitialConfiguration;
  std::shared_ptr<QvsdkSelectorAdUnitConfig> rewardedVideoConfiguration;
  std::shared_ptr<QvsdkSelectorAdUnitConfig> bannerConfiguration;
  int waitBeforeRetry = DefaultWaitBeforeRetry;

  static void VisitFields(System::FieldList<QvsdkSelectorConfigNode>& f) {
    f.Public("importFirebaseConfig", &QvsdkSelectorConfigNode::importFirebaseConfig);
    f.Public("firebaseConfigWaitTimeoutMs", &QvsdkSelectorConfigNode::firebaseConfigWaitTimeoutMs);
    f.Public("interstitialConfiguration", &QvsdkSelectorConfigNode::interstitialConfiguration);
    f.Public("rewardedVideoConfiguration", &QvsdkSelectorConfigNode::rewardedVideoConfiguration);
    f.Public("bannerConfiguration", &QvsdkSelectorConfigNode::bannerConfiguration);
    f.Public("waitBeforeRetry", &QvsdkSelectorConfigNode::waitBeforeRetry);
  }
};

}  // namespace Velmarin::Advertisements::Selectors
