#pragma once
// The Java side of the consent platform on Android: calls the publisher's bridge
// com.velmarin.privacy.usercentrics.CoreUsercentrics and is its listener
// (com.velmarin.privacy.usercentrics.engineproxy.EngineProxyListener).
//
// - `ShowFirstLayerIfNeeded(callback)` / `ShowSecondLayer(callback)`: read the node
//   "usercentrics", keep the callback (the latest show's) and call the bridge with this proxy
//   and the node's flags. A Java error goes to the caller.
// - `ResponseReceived(json)` and `ResponseFailed(error)` arrive on a Java thread; both are
//   posted to the main thread before anything else happens. There the answer is read and the
//   kept callback called with the converted result (an answer that is not valid JSON gives a
//   result with an error), or with the platform's error text.
//
// The answer's payload (the user's choices) is not written to the log; the log shows only
// the number of consents and the platform's flag.

#include <memory>
#include <string>
#include <string_view>

#include "Core/Extras/Usercentrics/UsercentricsNativeProxyWrapper.h"
#include "Platform/Android/AndroidJavaProxy.h"

namespace Velmarin::Privacy::Usercentrics {

class AndroidUsercentricsNativeProxy : public Android::AndroidJavaProxy,
                                       public std::enable_shared_from_this<AndroidUsercentricsNativeProxy> {
 public:
  static constexpr std::string_view ClassName = "AndroidUsercentricsNativeProxy";
  static constexpr const char* JavaListenerInterfaceName = "com.velmarin.privacy.usercentrics.engineproxy.EngineProxyListener";
  static constexpr const char* JavaProxyClassName = "com.velmarin.privacy.usercentrics.CoreUsercentrics";
  static constexpr const char* InvalidAnswerError = "The consent platform's answer is not valid JSON.";

  AndroidUsercentricsNativeProxy();

  void ShowFirstLayerIfNeeded(UsercentricsNativeProxyWrapper::Callback callback);
  void ShowSecondLayer(UsercentricsNativeProxyWrapper::Callback callback);

 private:
  void OnResponseReceived(const std::string& json);
  void OnResponseFailed(const std::string& errorMessage);

  // Main thread only.
  UsercentricsNativeProxyWrapper::Callback showCallback;
};

}  // namespace Velmarin::Privacy::Usercentrics
