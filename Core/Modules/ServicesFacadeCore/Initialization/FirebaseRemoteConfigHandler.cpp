/*
 * Drives one round of fetching the remote values and patching the core configuration, ending in a
 * single call of the stored callback. Initialize chooses when FetchRemoteConfig runs: now, on the
 * back end's initialized event, or on the core's success event. The answer goes to OnFetched or
 * OnFetchFailed, and both end in Complete. A fetch first removes the subscriptions, so an event
 * raised again does not start another, and alive_ cuts off answers that come after a stop or
 * destruction.
 */
#include "Core/Modules/ServicesFacadeCore/Initialization/FirebaseRemoteConfigHandler.h"

#include <exception>
#include <mutex>
#include <utility>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/FirebaseRemoteConfigConfigNode.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Firebase {

namespace {

constexpr const char* EmptyKeyText =
    "Core remote config key is empty in Firebase Remote Config Config Node. Cannot download remote diff.";

// Function-local statics are built on first use, so a lookup can be installed during the static
// initialization of another source file.
std::mutex& LookupMutex() {
  static std::mutex mutex;
  return mutex;
}

FirebaseRemoteConfigHandler::BackendsLookup& Lookup() {
  static FirebaseRemoteConfigHandler::BackendsLookup lookup;
  return lookup;
}

FirebaseRemoteConfigHandler::Backends FindBackends() {
  FirebaseRemoteConfigHandler::BackendsLookup lookup;
  {
    std::lock_guard lock(LookupMutex());
    // Copied under the lock and called outside it, so a lookup that itself calls SetBackendsLookup
    // does not deadlock on the mutex.
    lookup = Lookup();
  }
  return lookup ? lookup() : FirebaseRemoteConfigHandler::Backends{};
}

}  // namespace

void FirebaseRemoteConfigHandler::SetBackendsLookup(BackendsLookup lookup) {
  std::lock_guard lock(LookupMutex());
  Lookup() = std::move(lookup);
}

FirebaseRemoteConfigHandler::FirebaseRemoteConfigHandler() : backends_(FindBackends()) {}

FirebaseRemoteConfigHandler::FirebaseRemoteConfigHandler(Backends backends) : backends_(std::move(backends)) {}

FirebaseRemoteConfigHandler::~FirebaseRemoteConfigHandler() {
  // alive_ is the sole lasting strong reference and pending fetches hold weak ones, so after this
  // reset their answers no longer touch the object.
  alive_.reset();
  RemoveSubscriptions();
}

void FirebaseRemoteConfigHandler::Initialize(Callback configDownloadedCallback) {
  coreConfigPatchingCompletedCallback = std::move(configDownloadedCallback);
  if (const auto& config = Core::Config()) {
    if (const auto node = config->GetDeserializedPropertyTree<FirebaseRemoteConfigConfigNode>(FirebaseRemoteConfigConfigNode::ConfigKey)) {
      // Without a node the key keeps its earlier value, which is empty on a new handler.
      coreDiffKey = node->coreDiffKey;
    }
  }
  const auto servicesFacade = Core::CoreInitializer().ServicesFacadeConfigNode();
  const bool coreWaits = servicesFacade && servicesFacade->waitForRemoteConfig;

  if (coreDiffKey.empty()) {
    if (coreWaits) throw System::InvalidOperationException(EmptyKeyText);
    Log::Warning(EmptyKeyText);
    Complete();
    return;
  }
  const auto remoteConfig = backends_.remoteConfig;
  if (!remoteConfig) {
    Log::Error("No Firebase Remote Config implementation found.");
    Complete();
    return;
  }
  if (coreWaits) {
    Log::Info("Waiting for config.");
    if (backends_.initializeAnalytics) backends_.initializeAnalytics();
    // Subscribed before the back end starts, since the event may be raised inside that start. If
    // it is, FetchRemoteConfig has already set the token to 0, and the check below does not fetch
    // a second time.
    remoteConfigInitializedToken_ = remoteConfig->FirebaseRemoteConfigInitializedSuccessful().Add([this] { FetchRemoteConfig(); });
    if (backends_.initializeRemoteConfig) backends_.initializeRemoteConfig();
    // A back end that was initialized before raises no event any more.
    if (remoteConfigInitializedToken_ != 0 && remoteConfig->IsRemoteConfigInitialized()) FetchRemoteConfig();
    return;
  }
  if (Core::IsInitialized()) {
    FetchRemoteConfig();
    return;
  }
  subscribedToCore_ = true;
  Core::InitializationSucceeded.Add(this, &FirebaseRemoteConfigHandler::FetchRemoteConfig);
}

void FirebaseRemoteConfigHandler::Deinitialize(Callback callback) {
  RemoveSubscriptions();
  // A fetch still running answers into nothing; nobody waits for this handler any more.
  alive_ = std::make_shared<bool>(true);
  // The callback from Initialize is dropped without being called; only the one passed here runs.
  coreConfigPatchingCompletedCallback = nullptr;
  if (callback) callback();
}

void FirebaseRemoteConfigHandler::ApplyPatchFromRemoteConfig(const std::string& text) {
  if (text.empty()) return;
  Config::ConfigTools::ApplyPatch(text, true);
}

void FirebaseRemoteConfigHandler::FetchRemoteConfig() {
  RemoveSubscriptions();
  const auto remoteConfig = backends_.remoteConfig;
  if (!remoteConfig) return;
  Log::Info("Fetching remote config.");
  const std::weak_ptr<bool> alive = alive_;
  remoteConfig->FetchRemoteConfig(
      [this, alive](const IFirebaseRemoteConfigService::RemoteValues& values) {
        if (alive.lock()) OnFetched(values);
      },
      [this, alive] {
        if (alive.lock()) OnFetchFailed();
      });
}

void FirebaseRemoteConfigHandler::OnFetched(const IFirebaseRemoteConfigService::RemoteValues& values) {
  const std::string* patch = values.Find(coreDiffKey);
  if (!patch) {
    Log::Warning("Cannot apply remote diff from Firebase Remote Config. No Core Config diff with key: " + coreDiffKey);
  } else if (!patch->empty()) {
    // A patch that fails must not skip Complete below, or a core waiting for the callback would be
    // held until its time limit.
    try {
      ApplyPatchFromRemoteConfig(*patch);
      Log::Info("Core Config patched with remote diff from Firebase Remote Config.");
    } catch (const std::exception& e) {
      Log::ErrorFormat("Could not apply the remote diff from Firebase Remote Config:\n{0}", std::string(e.what()));
    }
  }
  Complete();
}

void FirebaseRemoteConfigHandler::OnFetchFailed() {
  Log::Error("Downloading Firebase Remote Config failed.");
  Complete();
}

void FirebaseRemoteConfigHandler::Complete() {
  // The callback is moved out first, so a second call finds nothing, and a callback that calls
  // Initialize again can store a new one.
  if (auto callback = std::exchange(coreConfigPatchingCompletedCallback, nullptr)) callback();
}

void FirebaseRemoteConfigHandler::RemoveSubscriptions() {
  // Flag and token are cleared as they are read, so calling this again does nothing.
  if (std::exchange(subscribedToCore_, false)) {
    Core::InitializationSucceeded.Remove(this, &FirebaseRemoteConfigHandler::FetchRemoteConfig);
  }
  if (const auto token = std::exchange(remoteConfigInitializedToken_, 0); token != 0 && backends_.remoteConfig) {
    backends_.remoteConfig->FirebaseRemoteConfigInitializedSuccessful().Remove(token);
  }
}

}  // namespace Velmarin::Firebase
