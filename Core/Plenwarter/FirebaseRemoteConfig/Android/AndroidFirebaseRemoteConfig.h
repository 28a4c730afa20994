#pragma once
// The remote-configuration back end on Android: the fetch engine over the publisher's Java
// wrapper "com.velmarin.firebase.remoteconfig.FirebaseRemoteConfigWrapper".
//
// - Start: getInstance(), setEngineProxyListener(proxy), initialize(3600L) (the minimum fetch
//   interval, seconds). Stop releases the wrapper instance.
// - A fetch: fetch() on the wrapper, always called on the main thread (posted there). A fetch
//   asked for while the wrapper is not started fails at once instead of waiting for an answer
//   that cannot come.
// - An answer: with `fetched` false while values are held, the values stay (a success);
//   otherwise the values become the delivered entries (a later entry of a key wins), and the
//   fetch succeeds only when there are some.
// - A push (`UpdateValues`): changed entries set, removed keys taken out, then the update
//   event with the changed keys followed by the removed ones not among them, each once.

#include <cstdint>
#include <memory>

#include "Core/Plenwarter/FirebaseRemoteConfig/Android/AndroidFetchData.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/Android/AndroidNativeProxy.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/NativeFirebaseRemoteConfig.h"
#include "Platform/Android/AndroidJavaObject.h"

namespace Velmarin::Firebase {

class AndroidFirebaseRemoteConfig : public NativeFirebaseRemoteConfig<AndroidFetchData, AndroidNativeProxy> {
 public:
  static constexpr const char* FirebaseRemoteConfigJavaClass = "com.velmarin.firebase.remoteconfig.FirebaseRemoteConfigWrapper";
  static constexpr std::int64_t MinimumFetchInterval = 3600;

  // Made on the main thread (by the back-end lookup): the main-thread posting is prepared now,
  // so that answers and fetch requests posted from other threads find a host to run them.
  AndroidFirebaseRemoteConfig();
  ~AndroidFirebaseRemoteConfig() override = default;

  void OnValuesUpdated(const AndroidFetchData& fetchData) override;

 protected:
  void OnInitialize(const std::shared_ptr<AndroidNativeProxy>& proxy) override;
  void OnDeinitialize() override;
  bool ParseDataFromResult(const AndroidFetchData& fetchData) override;
  void NativeFetchCall() override;

 private:
  void CallFetch();

  // Main thread only.
  Android::AndroidJavaObject remoteConfigJava;
};

}  // namespace Velmarin::Firebase
