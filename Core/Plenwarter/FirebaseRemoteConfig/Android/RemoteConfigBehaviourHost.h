#pragma once
// Brings the remote configuration's Java answers and its fetch request to the main thread,
// also before the SDK's frame host runs (the core may wait for remote values before any
// service starts, and until the frame host runs nothing pumps the dispatcher's queue).
//
// `RemoteConfigBehaviourHostHandler::InvokeOnMainThread(callback, name)`, from any thread:
// - once the frame host (`IBehaviourHostService`) is started, the callback goes to the
//   dispatcher (`ThreadUtility::ExecuteOnMainThread`: at once on the main thread, else at its
//   next pump); the fallback host is then no longer needed;
// - before that it is appended to the fallback host's pending list: a hidden scene object
//   "RemoteConfigBehaviourHost", kept across scene loads, whose component takes the whole
//   list every frame and runs it in order, writing the name of the list's last callback to
//   the engine console before each.
// The fallback host is made on the main thread (by `Prepare()`, which the back end calls when
// it starts, or by the first post from the main thread). When the frame host is found running,
// the callbacks still pending run first, in order, and then the host object is destroyed,
// so none is lost. Appending and taking the list exclude each other.

#include <functional>
#include <string>

#include "Platform/Engine/ScriptBehaviour.h"

namespace Velmarin::Firebase {

class RemoteConfigBehaviourHost : public ::Engine::ScriptBehaviour {
 protected:
  void Update() override;
};

class RemoteConfigBehaviourHostHandler {
 public:
  static constexpr const char* HostName = "RemoteConfigBehaviourHost";

  RemoteConfigBehaviourHostHandler() = delete;

  static void InvokeOnMainThread(std::function<void()> callback, std::string name = {});
  // On the main thread: makes the fallback host unless the frame host already runs.
  static void Prepare();
  // Whether the fallback host object exists (main thread).
  static bool HasHost();
  // Runs (or hands on) the pending callbacks; the host's per-frame work.
  static void RunPending();
  static void ResetForTests();
};

}  // namespace Velmarin::Firebase
