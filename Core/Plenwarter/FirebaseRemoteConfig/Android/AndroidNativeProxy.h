#pragma once
// The listener of the Java remote-configuration wrapper
// ("com.velmarin.firebase.remoteconfig.engineproxy.JavaNativeProxy"). Each callback may come
// on any thread: answers are read there (`AndroidFetchData::Parse`) and the engine's handler
// is called on the main thread (RemoteConfigBehaviourHostHandler). An answer that cannot be
// read fails the fetch (with the Java error as its text).

#include <memory>
#include <mutex>

#include "Core/Plenwarter/FirebaseRemoteConfig/Android/AndroidFetchData.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/IFirebaseFetchCallbacksHandler.h"
#include "Platform/Android/AndroidJavaProxy.h"

namespace Velmarin::Firebase {

class AndroidNativeProxy : public Android::AndroidJavaProxy, public INativeProxy<AndroidFetchData> {
 public:
  static constexpr const char* JavaInterface = "com.velmarin.firebase.remoteconfig.engineproxy.JavaNativeProxy";

  AndroidNativeProxy();

  void Build(std::weak_ptr<IFirebaseFetchCallbacksHandler<AndroidFetchData>> handler) override;

 private:
  using Handler = IFirebaseFetchCallbacksHandler<AndroidFetchData>;
  std::weak_ptr<Handler> Target() const;
  void Post(const char* name, std::function<void(Handler&)> call) const;
  void Answer(const char* name, Android::JavaArguments args, bool update) const;

  mutable std::mutex mutex_;
  std::weak_ptr<Handler> handler;
};

}  // namespace Velmarin::Firebase
