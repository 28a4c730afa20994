#pragma once
// Remote configuration over the Firebase back end: fetches the remote values (text to text)
// and reports loading and updates.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute;
// ServiceInitializationConfigurationAttribute(true).

#include <functional>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace Velmarin::Firebase {

class IFirebaseRemoteConfigService : public virtual ICoreService {
 public:
  using RemoteValues = OrderedMap<std::string>;

  ~IFirebaseRemoteConfigService() override = default;

  // Raised when the back end reported its initialization.
  virtual System::Event<>& FirebaseRemoteConfigInitializedSuccessful() = 0;
  // The loaded values.
  virtual System::Event<const RemoteValues&>& RemoteConfigLoadingSucceeded() = 0;
  virtual System::Event<>& RemoteConfigLoadingFailed() = 0;
  // The values and the keys that were updated.
  virtual System::Event<const RemoteValues&, const std::vector<std::string>&>& RemoteConfigUpdated() = 0;

  virtual bool IsRemoteConfigInitialized() const = 0;
  virtual bool IsRemoteConfigLoaded() const = 0;
  virtual bool IsFetching() const = 0;
  virtual RemoteValues RemoteConfig() const = 0;

  virtual void FetchRemoteConfig() = 0;
  // Joins the running fetch or starts one; each callback of a call is called at most once.
  virtual void FetchRemoteConfig(std::function<void(const RemoteValues&)> successCallback,
                                 std::function<void()> failCallback) = 0;
  // Completes once, on the main thread, with the fetched values.
  virtual System::Threading::Tasks::Task<RemoteValues> FetchRemoteConfigAsync() = 0;
};

}  // namespace Velmarin::Firebase
