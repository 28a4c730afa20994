#pragma once
// The default remote-configuration handler of the node "servicesFacade": takes the core's
// patch from the legacy plugins service. Not awaitable: the core never waits for it.
//
// - `Initialize(callback)`: reads `coreDiffKey` from the node "PluginsRemoteHandlerConfig" of
//   `Core.Config`; with a non-empty key it listens to `Core.InitializationSucceeded`; the
//   callback (when given) is called at once.
// - When the core has started and a plugins service is bound (`Core.Plugins`): once that
//   service is initialized (now, or at its `Initialized` event), the plugins configuration's
//   parameter named `coreDiffKey` is applied as a permanent patch when it is not empty; later
//   configuration downloads are listened to and not applied (they take effect at the next
//   run). Without a plugins service (this build) nothing happens.
// - `Deinitialize(callback)` removes every subscription and calls the callback.
// An empty key, a missing plugins service, configuration or parameter each end the work
// silently.

#include <memory>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IPluginsService.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/IRemoteConfigHandler.h"

namespace Velmarin::Initialization {

class PluginsRemoteConfigHandler : public virtual IRemoteConfigHandler {
 public:
  PluginsRemoteConfigHandler();
  ~PluginsRemoteConfigHandler() override;
  PluginsRemoteConfigHandler(const PluginsRemoteConfigHandler&) = delete;
  PluginsRemoteConfigHandler& operator=(const PluginsRemoteConfigHandler&) = delete;

  bool IsAwaitable() const override { return false; }
  void Initialize(Callback configDownloadedCallback) override;
  void Deinitialize(Callback callback) override;

  // The plugins parameter that carries the core's patch (read at Initialize).
  const std::string& CoreDiffKey() const { return coreDiffKey; }

 private:
  void CoreOnInitializationSucceeded();
  void OnPluginsInitialized();
  void TryApplyPatchFromRemoteConfig();
  void BrantholmRemoteConfigDownloaded();
  void RemoveSubscriptions();

  std::string coreDiffKey;
  // The plugins service and configuration subscribed to, for the unsubscription.
  std::weak_ptr<Plugins::IPluginsService> subscribedPlugins_;
  std::weak_ptr<Plugins::IConfig> subscribedConfig_;
};

}  // namespace Velmarin::Initialization
