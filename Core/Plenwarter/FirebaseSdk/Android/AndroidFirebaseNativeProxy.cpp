/*
 * Binds the Java callback by name to the stored function, so the name must match the Java method.
 */
#include "Core/Plenwarter/FirebaseSdk/Android/AndroidFirebaseNativeProxy.h"

#include <utility>

namespace Velmarin::Firebase {

AndroidFirebaseNativeProxy::AndroidFirebaseNativeProxy(std::function<void(const std::string&)> appInstanceIdReceived)
    : AndroidJavaProxy(JavaInterface), appInstanceIdReceived_(std::move(appInstanceIdReceived)) {
  On("AppInstanceIdReceived", [this](Android::JavaArguments args) {
    // A call without arguments, or whose first one is not text, passes on an empty id.
    const std::string* id = args.empty() ? nullptr : args[0].AsString();
    if (appInstanceIdReceived_) appInstanceIdReceived_(id ? *id : std::string());
  });
}

}  // namespace Velmarin::Firebase
