#pragma once
// The remote-configuration back end behind `FirebaseRemoteConfigService` and the core's
// remote-config handler: one process-wide implementation, found by
// `FirebaseRemoteConfigWrapper::FirebaseRemoteConfig()` (on Android `AndroidFirebaseRemoteConfig`).
// The members of `IFirebaseRemoteConfigService`, with the back end's own start and stop.

#include <functional>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseRemoteConfigService.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace Velmarin::Firebase {

class IFirebaseRemoteConfig : public virtual System::Object {
 public:
  using RemoteValues = IFirebaseRemoteConfigService::RemoteValues;

  ~IFirebaseRemoteConfig() override = default;

  virtual System::Event<>& FirebaseRemoteConfigInitializedSuccessful() = 0;
  virtual System::Event<const RemoteValues&>& RemoteConfigLoadingSucceeded() = 0;
  virtual System::Event<>& RemoteConfigLoadingFailed() = 0;
  virtual System::Event<const RemoteValues&, const std::vector<std::string>&>& RemoteConfigUpdated() = 0;
  virtual bool IsRemoteConfigInitialized() const = 0;
  virtual bool IsRemoteConfigLoaded() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsFetching() const = 0;
  // A copy of the values held now.
  virtual RemoteValues RemoteConfig() const = 0;
  virtual void FetchRemoteConfig() = 0;
  virtual void FetchRemoteConfig(std::function<void(const RemoteValues&)> successCallback, std::function<void()> failCallback) = 0;
  virtual System::Threading::Tasks::Task<RemoteValues> FetchRemoteConfigAsync() = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
};

// Declared beside the contract; nothing reads or writes it.
struct FirebaseRemoteConfigResponse {
  OrderedMap<std::string> entries;
};

}  // namespace Velmarin::Firebase
