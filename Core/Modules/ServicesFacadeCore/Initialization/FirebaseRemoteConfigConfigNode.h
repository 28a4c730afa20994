/*
 * Holds plain settings as public members with defaults, and VisitFields pairs each with the name
 * it is listed under. The handler fetches the node by ConfigKey, and Key returns the same text.
 */
#pragma once
// The node "core_firebaseRemoteConfig" of the Firebase remote-configuration handler: the
// remote key whose value is the core's patch, and editor-only settings.

#include <string>
#include <string_view>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/RemoteConfigEditorMode.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::Firebase {

class FirebaseRemoteConfigConfigNode : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "core_firebaseRemoteConfig";
  static constexpr std::string_view DefaultCoreDiffKey = "CORE_CONFIG_DIFF";

  FirebaseRemoteConfigConfigNode();
  ~FirebaseRemoteConfigConfigNode() override;

  std::string Key() const override { return std::string(ConfigKey); }

  // An empty text here leaves the handler with no key to look up, so it fetches nothing.
  std::string coreDiffKey{DefaultCoreDiffKey};
  RemoteConfigEditorMode remoteConfigEditorMode = RemoteConfigEditorMode::Disabled;
  std::string appId;
  std::string apiKey;
  std::string projectId;

  // A new setting needs a line here as well as a member, or the field list does not contain it.
  static void VisitFields(System::FieldList<FirebaseRemoteConfigConfigNode>& f) {
    f.Public("coreDiffKey", &FirebaseRemoteConfigConfigNode::coreDiffKey);
    f.Public("remoteConfigEditorMode", &FirebaseRemoteConfigConfigNode::remoteConfigEditorMode);
    f.Public("appId", &FirebaseRemoteConfigConfigNode::appId);
    f.Public("apiKey", &FirebaseRemoteConfigConfigNode::apiKey);
    f.Public("projectId", &FirebaseRemoteConfigConfigNode::projectId);
  }
};

}  // namespace Velmarin::Firebase
