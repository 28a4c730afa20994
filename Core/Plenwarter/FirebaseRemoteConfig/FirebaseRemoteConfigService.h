#pragma once
// The remote-configuration service (`IFirebaseRemoteConfigService`): every member goes to the
// process-wide back end `FirebaseRemoteConfigWrapper::FirebaseRemoteConfig()`; its start and
// stop start and stop the back end (a started back end is left as it is; a stopped one keeps
// its values). Requires the analytics service.
//
// The values handed out (`RemoteConfig()`, the loading and update events, the callbacks and
// the task) are copies taken when they are handed out: the back end's own map is changed on
// the main thread while other threads may still read what they were given.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseRemoteConfigService.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/IFirebaseRemoteConfig.h"

namespace Velmarin::Firebase {

class FirebaseRemoteConfigService : public CoreService, public virtual IFirebaseRemoteConfigService {
 public:
  FirebaseRemoteConfigService() = default;
  ~FirebaseRemoteConfigService() override = default;

  // The back end (throws when the program has none).
  static std::shared_ptr<IFirebaseRemoteConfig> FirebaseRemoteConfig();

  System::Event<>& FirebaseRemoteConfigInitializedSuccessful() override {
    return FirebaseRemoteConfig()->FirebaseRemoteConfigInitializedSuccessful();
  }
  System::Event<const RemoteValues&>& RemoteConfigLoadingSucceeded() override {
    return FirebaseRemoteConfig()->RemoteConfigLoadingSucceeded();
  }
  System::Event<>& RemoteConfigLoadingFailed() override { return FirebaseRemoteConfig()->RemoteConfigLoadingFailed(); }
  System::Event<const RemoteValues&, const std::vector<std::string>&>& RemoteConfigUpdated() override {
    return FirebaseRemoteConfig()->RemoteConfigUpdated();
  }
  bool IsRemoteConfigInitialized() const override { return FirebaseRemoteConfig()->IsRemoteConfigInitialized(); }
  bool IsRemoteConfigLoaded() const override { return FirebaseRemoteConfig()->IsRemoteConfigLoaded(); }
  bool IsFetching() const override { return FirebaseRemoteConfig()->IsFetching(); }
  RemoteValues RemoteConfig() const override { return FirebaseRemoteConfig()->RemoteConfig(); }
  void FetchRemoteConfig() override { FirebaseRemoteConfig()->FetchRemoteConfig(); }
  void FetchRemoteConfig(std::function<void(const RemoteValues&)> successCallback, std::function<void()> failCallback) override {
    FirebaseRemoteConfig()->FetchRemoteConfig(std::move(successCallback), std::move(failCallback));
  }
  System::Threading::Tasks::Task<RemoteValues> FetchRemoteConfigAsync() override {
    return FirebaseRemoteConfig()->FetchRemoteConfigAsync();
  }

 protected:
  void Initialize() override { FirebaseRemoteConfig()->Initialize(); }
  void Deinitialize() override { FirebaseRemoteConfig()->Deinitialize(); }
};

}  // namespace Velmarin::Firebase
