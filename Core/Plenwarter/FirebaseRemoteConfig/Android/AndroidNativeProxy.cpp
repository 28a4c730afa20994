/*
 * Receives the Java wrapper's callbacks and passes them to the fetch handler on the main thread.
 * Answers with data go through Answer, which parses them on the calling thread, and the others go
 * straight to Post. Build sets the handler, which is held weakly and guarded by a mutex because
 * callbacks may arrive on other threads.
 */
#include "Core/Plenwarter/FirebaseRemoteConfig/Android/AndroidNativeProxy.h"

#include <exception>
#include <string>
#include <utility>

#include "Core/Plenwarter/FirebaseRemoteConfig/Android/RemoteConfigBehaviourHost.h"

namespace Velmarin::Firebase {

AndroidNativeProxy::AndroidNativeProxy() : AndroidJavaProxy(JavaInterface) {
  On("InitializeSucceeded", [this](Android::JavaArguments) {
    Post("OnInitializeSucceeded", [](Handler& h) { h.OnInitializeSucceeded(); });
  });
  On("FetchSucceeded", [this](Android::JavaArguments args) { Answer("OnFetchSucceeded", args, false); });
  On("FetchFailed", [this](Android::JavaArguments) {
    Post("OnFetchFailed", [](Handler& h) { h.OnFetchFailed(std::string()); });
  });
  On("UpdateValues", [this](Android::JavaArguments args) { Answer("OnValuesUpdated", args, true); });
}

void AndroidNativeProxy::Build(std::weak_ptr<Handler> target) {
  std::lock_guard lock(mutex_);
  handler = std::move(target);
}

std::weak_ptr<AndroidNativeProxy::Handler> AndroidNativeProxy::Target() const {
  std::lock_guard lock(mutex_);
  return handler;
}

// The target is read when the call is posted but locked only when it runs, so a handler destroyed
// meanwhile is skipped.
void AndroidNativeProxy::Post(const char* name, std::function<void(Handler&)> call) const {
  RemoteConfigBehaviourHostHandler::InvokeOnMainThread(
      [target = Target(), call = std::move(call)] {
        if (const auto h = target.lock()) call(*h);
      },
      name);
}

void AndroidNativeProxy::Answer(const char* name, Android::JavaArguments args, bool update) const {
  AndroidFetchData data;
  try {
    data = AndroidFetchData::Parse(Android::AndroidJavaObject::FromInstance(args.empty() ? nullptr : args[0].AsObject()));
  } catch (const std::exception& e) {
    // An unreadable push is dropped without a report, because OnFetchFailed answers a fetch and a
    // push is not one.
    if (update) return;
    // The text is copied into the closure, as the exception no longer exists when the posted call
    // runs.
    Post("OnFetchFailed", [error = std::string(e.what())](Handler& h) { h.OnFetchFailed(error); });
    return;
  }
  if (update) {
    Post(name, [data = std::move(data)](Handler& h) { h.OnValuesUpdated(data); });
  } else {
    Post(name, [data = std::move(data)](Handler& h) { h.OnFetchSucceeded(data); });
  }
}

}  // namespace Velmarin::Firebase
