#pragma once
// The listener of the Java analytics wrapper ("com.tarnvik.sdk.firebase.core.EngineProxyListener"):
// `AppInstanceIdReceived(id)` hands the id to the back end, on the Java thread that delivers it.

#include <functional>
#include <string>

#include "Platform/Android/AndroidJavaProxy.h"

namespace Velmarin::Firebase {

class AndroidFirebaseNativeProxy : public Android::AndroidJavaProxy {
 public:
  static constexpr const char* JavaInterface = "com.tarnvik.sdk.firebase.core.EngineProxyListener";

  explicit AndroidFirebaseNativeProxy(std::function<void(const std::string&)> appInstanceIdReceived);

 private:
  std::function<void(const std::string&)> appInstanceIdReceived_;
};

}  // namespace Velmarin::Firebase
