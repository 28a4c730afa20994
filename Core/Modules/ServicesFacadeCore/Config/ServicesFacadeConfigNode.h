#pragma once
// The node "servicesFacade": how the core starts.
//
//   "servicesFacade": {
//     "initializeCoreAutomatically": true,
//     "remoteConfigHandlerTypeName": "Velmarin.Initialization.PluginsRemoteConfigHandler",
//     "waitForRemoteConfig": false,
//     "waitForRemoteConfigTimeout": 10,
//     "servicesConfig": { "assetsServiceType": "", ... },
//     "ignoredInitializationFailureTypes": []
//   }
//
// - `initializeCoreAutomatically`: start the core at the first touch of `Core` (the engine's
//   load-time hook after the first scene).
// - `remoteConfigHandlerTypeName`: the full type name of the remote-configuration handler
//   made for each start; it is created only when the type implements `IRemoteConfigHandler`.
// - `waitForRemoteConfig`: with a handler that can be awaited, the services start only once
//   the handler reported (patch applied or given up), or once `waitForRemoteConfigTimeout`
//   seconds of real time have passed without a report; then a warning is logged and the
//   services start on the configuration as it is. A value of 0 or less waits without limit.
// - `servicesConfig`: the slot type names (read by the core through the tree, see
//   ServicesConfig).
// - `ignoredInitializationFailureTypes`: full type names of services whose failed start
//   never fails the core.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Core/Modules/ServicesFacadeCore/Config/ServicesConfig.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::Config {

class ServicesFacadeConfigNode : public ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "servicesFacade";
  static constexpr std::string_view DefaultFileName = "Services Facade Config Node";
  // The tree path under which the slot type names lie.
  static constexpr std::string_view CoreServicesConfigPath = "servicesFacade/servicesConfig";
  static constexpr std::string_view DefaultRemoteConfigHandlerTypeName = "Velmarin.Initialization.PluginsRemoteConfigHandler";
  static constexpr float DefaultWaitForRemoteConfigTimeout = 10.0f;

  ServicesFacadeConfigNode();
  ~ServicesFacadeConfigNode() override;

  std::string Key() const override { return std::string(ConfigKey); }
  bool SupportsGoogleSheets() const override { return false; }

  bool initializeCoreAutomatically = true;
  std::string remoteConfigHandlerTypeName{DefaultRemoteConfigHandlerTypeName};
  bool waitForRemoteConfig = false;
  // Seconds of real time the start waits for the remote configuration; 0 or less: no limit.
  float waitForRemoteConfigTimeout = DefaultWaitForRemoteConfigTimeout;
  std::shared_ptr<ServicesConfig> servicesConfig = std::make_shared<ServicesConfig>();
  std::vector<std::string> ignoredInitializationFailureTypes;

  static void VisitFields(System::FieldList<ServicesFacadeConfigNode>& f) {
    f.Public("initializeCoreAutomatically", &ServicesFacadeConfigNode::initializeCoreAutomatically);
    f.Public("remoteConfigHandlerTypeName", &ServicesFacadeConfigNode::remoteConfigHandlerTypeName);
    f.Public("waitForRemoteConfig", &ServicesFacadeConfigNode::waitForRemoteConfig);
    f.Public("waitForRemoteConfigTimeout", &ServicesFacadeConfigNode::waitForRemoteConfigTimeout);
    f.Public("servicesConfig", &ServicesFacadeConfigNode::servicesConfig);
    f.Public("ignoredInitializationFailureTypes", &ServicesFacadeConfigNode::ignoredInitializationFailureTypes);
  }
};

}  // namespace Velmarin::Config
