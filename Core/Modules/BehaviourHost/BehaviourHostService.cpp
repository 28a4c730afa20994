#include "Core/Modules/BehaviourHost/BehaviourHostService.h"

#include <string>
#include <utility>

#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/MissingReferenceException.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Time.h"

namespace Velmarin::Engine {

namespace {

// Times that agree within a nanosecond count as reached (the engine's waits do the same).
constexpr double TimeTolerance = 1e-9;

bool Reached(double progress, double duration) {
  if (!(progress < 1.0)) return true;  // also when the progress is not a number
  return (1.0 - progress) * duration <= TimeTolerance;
}

// The timer of a delayed call: adds (frame time / duration) to the progress at once and
// after every frame, and ends at the first resumption that finds the progress at 1.
::Engine::Routine TimerRoutine(float time, bool realtime) {
  const double duration = time > 0.0f ? static_cast<double>(time) : 0.0;
  double progress = 0.0;
  do {
    const float delta = realtime ? ::Engine::Time::UnscaledDeltaTime() : ::Engine::Time::DeltaTime();
    progress += static_cast<double>(delta) / duration;
    co_yield nullptr;
  } while (!Reached(progress, duration));
}

}  // namespace

BehaviourHostService::BehaviourHostService() { Utility::ThreadUtility::InvokeAwaitingCallbacks(); }

BehaviourHostService::~BehaviourHostService() {
  alive_.reset();
  StopAll();
}

void BehaviourHostService::Initialize() {
  ::Engine::GameObject& host = ::Engine::GameObject::Create("BehaviourHost");
  behaviour_ = host.AddComponent<HostBehaviour>();
  ::Engine::Object::DontDestroyOnLoad(host);
}

void BehaviourHostService::Deinitialize() { StopAll(); }

void BehaviourHostService::StopAll() {
  HostBehaviour* host = behaviour_.Get();
  // Forgotten first: code that runs while the object goes (Disable subscribers) finds no host.
  behaviour_.Reset();
  if (host) host->StopAllCoroutines();
  callbackRoutinesMap_.clear();
  invokeAfterCallbackMap_.clear();
  if (host) ::Engine::Object::DestroyImmediate(host->GetGameObject());
}

// ---------------------------------------------------------------------------------------
// Events

template <class E>
E& BehaviourHostService::HostEvent(E HostBehaviour::*event, E& detached) {
  if (HostBehaviour* host = behaviour_.Get()) return host->*event;
  Log::Error(std::string(NotInitializedError));
  detached.Clear();
  return detached;
}

System::Event<>& BehaviourHostService::Update() { return HostEvent(&HostBehaviour::UpdateEvent, detachedUpdate_); }

System::Event<>& BehaviourHostService::LateUpdate() {
  return HostEvent(&HostBehaviour::LateUpdateEvent, detachedLateUpdate_);
}

System::Event<bool>& BehaviourHostService::ApplicationPause() {
  return HostEvent(&HostBehaviour::ApplicationPauseEvent, detachedPause_);
}

System::Event<bool>& BehaviourHostService::ApplicationFocus() {
  return HostEvent(&HostBehaviour::ApplicationFocusEvent, detachedFocus_);
}

System::Event<>& BehaviourHostService::ApplicationQuit() {
  return HostEvent(&HostBehaviour::ApplicationQuitEvent, detachedQuit_);
}

System::Event<>& BehaviourHostService::Disable() { return HostEvent(&HostBehaviour::DisableEvent, detachedDisable_); }

// ---------------------------------------------------------------------------------------
// Delayed calls

IBehaviourHostService::InvokeHandle BehaviourHostService::InvokeAfterRealtime(std::function<void()> callback,
                                                                              float time) {
  return Schedule(std::move(callback), time, true);
}

IBehaviourHostService::InvokeHandle BehaviourHostService::InvokeAfter(std::function<void()> callback, float time) {
  return Schedule(std::move(callback), time, false);
}

IBehaviourHostService::InvokeHandle BehaviourHostService::Schedule(std::function<void()> callback, float time,
                                                                   bool realtime) {
  if (!callback || !behaviour_) return 0;
  const InvokeHandle handle = ++lastHandle_;
  Routine timer = TimerRoutine(time, realtime);
  invokeAfterCallbackMap_.emplace(handle, timer);
  // The completion runs only while the service lives: its routines stop when it goes.
  RoutineHandle started = StartRoutine(timer, [this, handle, callback = std::move(callback)](const Routine&) {
    invokeAfterCallbackMap_.erase(handle);
    callback();
  });
  if (!started) {
    invokeAfterCallbackMap_.erase(handle);
    return 0;
  }
  return handle;
}

void BehaviourHostService::CancelInvokeAfter(InvokeHandle handle) {
  auto found = invokeAfterCallbackMap_.find(handle);
  if (found == invokeAfterCallbackMap_.end()) {
    Log::Warning(std::string(CancelNotFoundWarning));
    return;
  }
  Routine timer = std::move(found->second);
  invokeAfterCallbackMap_.erase(found);
  StopRoutine(std::move(timer));
}

// ---------------------------------------------------------------------------------------
// Routines

IBehaviourHostService::RoutineHandle BehaviourHostService::StartRoutine(Routine routine) {
  HostBehaviour* host = behaviour_.Get();
  if (!host) return {};
  try {
    return host->StartCoroutine(std::move(routine));
  } catch (const ::Engine::MissingReferenceException&) {
    return {};
  }
}

IBehaviourHostService::RoutineHandle BehaviourHostService::StartRoutine(Routine routine,
                                                                        std::function<void(Routine)> callback) {
  if (!callback) return StartRoutine(std::move(routine));
  HostBehaviour* host = behaviour_.Get();
  if (!host) return {};
  // The routine is started before its wrapper so that a routine the engine refuses (empty,
  // started before) gets no wrapper and no completion: it never ran, so it never ended.
  RoutineHandle inner = StartRoutine(routine);
  if (!inner) return {};
  Routine wrapper = CompletionRoutine(inner, routine, std::move(callback), alive_);
  // Recorded before the start: a routine that ended already completes inside the start.
  callbackRoutinesMap_.insert_or_assign(routine, wrapper);
  RoutineHandle started;
  try {
    started = host->StartCoroutine(wrapper);
  } catch (const ::Engine::MissingReferenceException&) {
  }
  if (!started) {
    auto found = callbackRoutinesMap_.find(routine);
    if (found != callbackRoutinesMap_.end() && found->second == wrapper) callbackRoutinesMap_.erase(found);
  }
  return started;
}

::Engine::Routine BehaviourHostService::CompletionRoutine(RoutineHandle inner, Routine routine,
                                                          std::function<void(Routine)> callback,
                                                          std::weak_ptr<const bool> alive) {
  co_await inner;
  if (alive.expired()) co_return;
  try {
    callback(routine);
  } catch (...) {
    // The engine reports the exception; the entry goes all the same.
    if (!alive.expired()) callbackRoutinesMap_.erase(routine);
    throw;
  }
  if (!alive.expired()) callbackRoutinesMap_.erase(routine);
}

void BehaviourHostService::StopRoutine(Routine routine) {
  HostBehaviour* host = behaviour_.Get();
  if (!host) return;
  Routine wrapper;
  if (auto found = callbackRoutinesMap_.find(routine); found != callbackRoutinesMap_.end()) {
    wrapper = std::move(found->second);
    callbackRoutinesMap_.erase(found);
  }
  try {
    if (wrapper.IsValid()) host->StopCoroutine(wrapper);
    host->StopCoroutine(routine);
  } catch (const ::Engine::MissingReferenceException&) {
  }
}

}  // namespace Velmarin::Engine
