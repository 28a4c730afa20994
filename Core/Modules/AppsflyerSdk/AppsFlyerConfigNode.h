#pragma once
// The node "appsFlyer": how the attribution SDK is set up and when it starts.
//
//   "appsFlyer": { "devKey": "...", "startAutomatically": true, "startRequiresCustomUserId": false,
//                  "usePurchaseConnector": true, "userInviteAttribution": false, "oneLinkId": "",
//                  "debugMode": false, "purchaseConnectorSandbox": false, "storeVariant": 1 }
//
// `devKey` is the SDK's credential: a setting of the shipped configuration, never logged.
// `storeVariant` is the store the build targets (ios 0, google_play 1, amazon 2, samsung 3,
// huawei 4, xiaomi 5, steam 6, invalid 7). `IsValid` fails, with a warning, when invite
// attribution is on and `oneLinkId` is empty or not exactly four characters.

#include <string>
#include <string_view>

#include "Core/Extras/StoreVariants/StoreVariants.h"
#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::Attribution {

class AppsFlyerConfigNode : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "appsFlyer";

  std::string Key() const override { return std::string(ConfigKey); }
  bool IsValid() const override;

  std::string devKey;
  bool startAutomatically = true;
  bool startRequiresCustomUserId = false;
  bool usePurchaseConnector = true;
  bool userInviteAttribution = false;
  std::string oneLinkId;
  bool debugMode = false;
  bool purchaseConnectorSandbox = false;
  StoreVariants::Store storeVariant = StoreVariants::Store::ios;

  static void VisitFields(System::FieldList<AppsFlyerConfigNode>& f) {
    f.Public("devKey", &AppsFlyerConfigNode::devKey);
    f.Public("startAutomatically", &AppsFlyerConfigNode::startAutomatically);
    f.Public("startRequiresCustomUserId", &AppsFlyerConfigNode::startRequiresCustomUserId);
    f.Public("usePurchaseConnector", &AppsFlyerConfigNode::usePurchaseConnector);
    f.Public("userInviteAttribution", &AppsFlyerConfigNode::userInviteAttribution);
    f.Public("oneLinkId", &AppsFlyerConfigNode::oneLinkId);
    f.Public("debugMode", &AppsFlyerConfigNode::debugMode);
    f.Public("purchaseConnectorSandbox", &AppsFlyerConfigNode::purchaseConnectorSandbox);
    f.Public("storeVariant", &AppsFlyerConfigNode::storeVariant);
  }
};

}  // namespace Velmarin::Attribution
