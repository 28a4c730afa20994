/*
 * Runs remote-configuration fetches through a Java wrapper and keeps the delivered values. A
 * request goes from NativeFetchCall through the main-thread host to CallFetch, and answers return
 * through the proxy given to the wrapper at start. ParseDataFromResult handles a fetch answer and
 * may replace all values, while OnValuesUpdated merges a push into them and reports the touched
 * keys.
 */
#include "Core/Plenwarter/FirebaseRemoteConfig/Android/AndroidFirebaseRemoteConfig.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "Core/Modules/Logger/Log.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/Android/RemoteConfigBehaviourHost.h"
#include "Platform/Android/AndroidJavaClass.h"

namespace Velmarin::Firebase {

AndroidFirebaseRemoteConfig::AndroidFirebaseRemoteConfig() { RemoteConfigBehaviourHostHandler::Prepare(); }

void AndroidFirebaseRemoteConfig::OnInitialize(const std::shared_ptr<AndroidNativeProxy>& proxy) {
  RemoteConfigBehaviourHostHandler::Prepare();
  Android::AndroidJavaClass javaClass(FirebaseRemoteConfigJavaClass);
  remoteConfigJava = javaClass.CallStatic<Android::AndroidJavaObject>("getInstance");
  // The listener is set before initialize, so that the wrapper already has a receiver when it
  // reports the outcome.
  remoteConfigJava.Call("setEngineProxyListener", std::shared_ptr<Android::JavaInstance>(proxy));
  remoteConfigJava.Call("initialize", MinimumFetchInterval);
}

void AndroidFirebaseRemoteConfig::OnDeinitialize() { remoteConfigJava.Dispose(); }

void AndroidFirebaseRemoteConfig::NativeFetchCall() {
  // The posted call holds only a weak reference: it does not prolong the object's life and does
  // nothing if the object is gone by then.
  const std::weak_ptr<NativeFirebaseRemoteConfig> weak = weak_from_this();
  RemoteConfigBehaviourHostHandler::InvokeOnMainThread(
      [weak] {
        if (const auto self = std::dynamic_pointer_cast<AndroidFirebaseRemoteConfig>(weak.lock())) self->CallFetch();
      },
      "NativeFetchCall");
}

void AndroidFirebaseRemoteConfig::CallFetch() {
  // Tested when the posted call runs, not when it was queued, since the wrapper may have been
  // released in between.
  if (remoteConfigJava.IsNull()) {
    OnFetchFailed("The remote config wrapper is not started; the fetch cannot be answered.");
    return;
  }
  try {
    remoteConfigJava.Call("fetch");
  } catch (const std::exception& e) {
    OnFetchFailed(e.what());
  }
}

bool AndroidFirebaseRemoteConfig::ParseDataFromResult(const AndroidFetchData& fetchData) {
  LogStep("ParseDataFromResult");
  return WithValues([&fetchData](RemoteValues& values) {
    // Example: holding a=1, an answer with Fetched false keeps a=1 and returns true. With nothing
    // held, the same answer carrying b=2 stores b=2 and returns true. Fetched true without entries
    // clears the values and returns false.
    if (!fetchData.Fetched && !values.empty()) return true;
    values.Clear();
    for (const auto& [key, value] : fetchData.ChangedEntries) values.Set(key, value);
    return !values.empty();
  });
}

void AndroidFirebaseRemoteConfig::OnValuesUpdated(const AndroidFetchData& fetchData) {
  std::vector<std::string> keys;
  WithValues([&](RemoteValues& values) {
    for (const auto& [key, value] : fetchData.ChangedEntries) values.Set(key, value);
    // Removal comes after setting, so a key that is both changed and removed ends up absent.
    for (const std::string& key : fetchData.RemovedKeys) values.Remove(key);
  });
  // Repeats are dropped and first-seen order is kept: changed a, b, a with removed b, c gives a,
  // b, c.
  for (const std::string& key : fetchData.ChangedKeys) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  for (const std::string& key : fetchData.RemovedKeys) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  // Raised after the values are updated, so listeners that read them find the new state.
  OnFirebaseRemoteConfigUpdate(keys);
}

}  // namespace Velmarin::Firebase
