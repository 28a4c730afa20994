#pragma once
// The remote-configuration handler over the Firebase remote configuration: fetches the remote
// values and applies the core patch they carry under `coreDiffKey` (node
// "core_firebaseRemoteConfig") as a permanent patch, so that the services start on the
// patched configuration when the node "servicesFacade" says `waitForRemoteConfig`. Awaitable.
//
// - `Initialize(callback)`: with an empty `coreDiffKey` nothing is fetched: while the core
//   waits that is a set-up fault (InvalidOperationException "Core remote config key is empty
//   in Firebase Remote Config Config Node. Cannot download remote diff.", which the core
//   logs before it starts the services without waiting); otherwise the text is logged as a
//   warning and the callback is called. When the core waits: "Waiting for config.", the
//   analytics and remote-configuration back ends are started, and the fetch runs once the
//   remote configuration reports that it is initialized (at once when it already is). When
//   the core does not wait: the fetch runs at once when the core is initialized, else on
//   `Core.InitializationSucceeded`.
// - The fetch ("Fetching remote config."): with values, a non-empty text under the key is
//   applied ("Core Config patched with remote diff from Firebase Remote Config."), an empty
//   one changes nothing and logs nothing, a missing key logs the warning "Cannot apply remote
//   diff from Firebase Remote Config. No Core Config diff with key: " and the key; a failed
//   fetch logs the error "Downloading Firebase Remote Config failed.". In every case the
//   callback is then called once, also when applying the patch failed (logged).
// - `Deinitialize(callback)` removes the subscriptions, ignores a fetch still running, and
//   calls the callback.
//
// Back ends. The handler drives the back ends of the platform-services subsystem, found
// through `SetBackendsLookup` when the handler is made (the subsystem installs its lookup;
// tests install doubles). Without a remote configuration the handler logs the error "No
// Firebase Remote Config implementation found." and calls the callback at once.
//
// Main thread only: the back end delivers its answers on the main thread.

#include <functional>
#include <memory>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseRemoteConfigService.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/IRemoteConfigHandler.h"

namespace Velmarin::Firebase {

class FirebaseRemoteConfigHandler : public virtual Initialization::IRemoteConfigHandler {
 public:
  // What the handler drives: the remote configuration (fetch and its initialized event) and
  // the starts of the two back ends (either may be empty).
  struct Backends {
    std::shared_ptr<IFirebaseRemoteConfigService> remoteConfig;
    std::function<void()> initializeAnalytics;
    std::function<void()> initializeRemoteConfig;
  };
  using BackendsLookup = std::function<Backends()>;

  // The lookup used by handlers made from now on (an empty one: no back ends).
  static void SetBackendsLookup(BackendsLookup lookup);

  // Takes the back ends from the installed lookup.
  FirebaseRemoteConfigHandler();
  explicit FirebaseRemoteConfigHandler(Backends backends);
  ~FirebaseRemoteConfigHandler() override;
  FirebaseRemoteConfigHandler(const FirebaseRemoteConfigHandler&) = delete;
  FirebaseRemoteConfigHandler& operator=(const FirebaseRemoteConfigHandler&) = delete;

  bool IsAwaitable() const override { return true; }
  void Initialize(Callback configDownloadedCallback) override;
  void Deinitialize(Callback callback) override;

  // Applies a non-empty text as a permanent patch; an empty one is ignored. The fetch's
  // patch step; a failure of it is logged and the callback still runs.
  virtual void ApplyPatchFromRemoteConfig(const std::string& text);

  const std::string& CoreDiffKey() const { return coreDiffKey; }

 private:
  void FetchRemoteConfig();
  void OnFetched(const IFirebaseRemoteConfigService::RemoteValues& values);
  void OnFetchFailed();
  void Complete();
  void RemoveSubscriptions();

  std::string coreDiffKey;
  Callback coreConfigPatchingCompletedCallback;
  Backends backends_;
  bool subscribedToCore_ = false;
  System::EventToken remoteConfigInitializedToken_ = 0;
  // Expires at Deinitialize and destruction: a fetch answering later does nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velmarin::Firebase
