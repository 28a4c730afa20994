/*
 * Process-wide state behind one static holds the waiting callbacks, the flag that ends the waiting
 * and the fallback host. Posts add to the list under the lock, and the main thread swaps it out
 * and runs it unlocked. HandOver() switches from the list to the dispatcher, after which no post
 * is queued here again until the state is reset.
 */
#include "Core/Plenwarter/FirebaseRemoteConfig/Android/RemoteConfigBehaviourHost.h"

#include <mutex>
#include <utility>
#include <vector>

#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Ref.h"

namespace Velmarin::Firebase {

namespace {

using Utility::ThreadUtility;

struct Pending {
  std::string name;
  std::function<void()> callback;
};

struct HostState {
  std::mutex mutex;
  std::vector<Pending> pending;
  // Set (on the main thread) once the frame host was found running; read under the lock.
  bool frameHostRunning = false;
  // Main thread only.
  ::Engine::Ref<RemoteConfigBehaviourHost> host;
};

// Built on first use, which C++ makes thread-safe, so the first post may come from any thread.
HostState& State() {
  static HostState state;
  return state;
}

// Main thread: whether the frame host service is started.
bool FrameHostStarted() {
  const auto frameHost = Core::GetService<Engine::IBehaviourHostService>();
  return frameHost && frameHost->IsInitialized();
}

// Catching here lets the callbacks behind a throwing one still run.
void RunCallback(const Pending& item) {
  try {
    item.callback();
  } catch (const std::exception& e) {
    Log::ErrorFormat("Exception in a remote config callback {0}:\n{1}", item.name, std::string(e.what()));
  }
}

// Main thread: the frame host runs; the callbacks still pending run now, in order (before any
// later one), and the fallback host goes.
void HandOver() {
  std::vector<Pending> pending;
  {
    // Flag and swap share one lock, so a concurrent post either lands in the list taken here or
    // sees the flag and uses the dispatcher.
    std::lock_guard lock(State().mutex);
    State().frameHostRunning = true;
    pending.swap(State().pending);
  }
  for (const Pending& item : pending) RunCallback(item);
  if (State().host) ::Engine::Object::Destroy(State().host->GetGameObject());
  State().host = {};
}

void EnsureHost() {
  if (State().host) return;
  ::Engine::GameObject& object = ::Engine::GameObject::Create(RemoteConfigBehaviourHostHandler::HostName);
  ::Engine::Object::DontDestroyOnLoad(object);
  State().host = object.AddComponent<RemoteConfigBehaviourHost>();
}

}  // namespace

void RemoteConfigBehaviourHost::Update() { RemoteConfigBehaviourHostHandler::RunPending(); }

void RemoteConfigBehaviourHostHandler::InvokeOnMainThread(std::function<void()> callback, std::string name) {
  const bool onMain = ThreadUtility::IsMainThread();
  // Handing over first keeps order: callbacks already waiting run before this one.
  if (onMain && FrameHostStarted()) HandOver();
  {
    std::lock_guard lock(State().mutex);
    if (!State().frameHostRunning) {
      State().pending.push_back({std::move(name), std::move(callback)});
      // A moved-from std::function has an unspecified value, so it is emptied explicitly for the
      // test below.
      callback = nullptr;
    }
  }
  if (callback) {
    ThreadUtility::ExecuteOnMainThread(std::move(callback));
    return;
  }
  // Off the main thread the callback just waits in the list until a host exists.
  if (onMain) EnsureHost();
}

void RemoteConfigBehaviourHostHandler::Prepare() {
  if (!ThreadUtility::IsMainThread()) return;
  if (FrameHostStarted()) {
    HandOver();
    return;
  }
  EnsureHost();
}

bool RemoteConfigBehaviourHostHandler::HasHost() { return static_cast<bool>(State().host); }

void RemoteConfigBehaviourHostHandler::RunPending() {
  if (FrameHostStarted()) {
    HandOver();
    return;
  }
  std::vector<Pending> pending;
  {
    std::lock_guard lock(State().mutex);
    // A callback that posts another adds to the fresh list, so with two taken and one posted
    // meanwhile, the third waits for a later run.
    pending.swap(State().pending);
  }
  for (const Pending& item : pending) {
    ::Engine::Debug::Log(pending.back().name);
    RunCallback(item);
  }
}

void RemoteConfigBehaviourHostHandler::ResetForTests() {
  std::lock_guard lock(State().mutex);
  State().pending.clear();
  State().frameHostRunning = false;
  State().host = {};
}

}  // namespace Velmarin::Firebase
