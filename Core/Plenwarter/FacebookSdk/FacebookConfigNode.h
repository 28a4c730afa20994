#pragma once
// The node "facebook": the social network's application and how its SDK starts.
//
//   "facebook": { "appId": "...", "displayName": "...", "clientToken": "...",
//                 "initializeAutomatically": true, "cookie": true, "status": true,
//                 "xfbml": false, "enableContentProvider": true }
//
// `clientToken` is the SDK's credential: a setting of the shipped configuration, never logged.

#include <string>
#include <string_view>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::Facebook {

class FacebookConfigNode : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "facebook";

  std::string Key() const override { return std::string(ConfigKey); }

  std::string appId;
  std::string displayName;
  std::string clientToken;
  bool initializeAutomatically = true;
  bool cookie = true;
  bool status = true;
  bool xfbml = false;
  bool enableContentProvider = true;

  static void VisitFields(System::FieldList<FacebookConfigNode>& f) {
    f.Public("appId", &FacebookConfigNode::appId);
    f.Public("displayName", &FacebookConfigNode::displayName);
    f.Public("clientToken", &FacebookConfigNode::clientToken);
    f.Public("initializeAutomatically", &FacebookConfigNode::initializeAutomatically);
    f.Public("cookie", &FacebookConfigNode::cookie);
    f.Public("status", &FacebookConfigNode::status);
    f.Public("xfbml", &FacebookConfigNode::xfbml);
    f.Public("enableContentProvider", &FacebookConfigNode::enableContentProvider);
  }
};

}  // namespace Velmarin::Facebook
