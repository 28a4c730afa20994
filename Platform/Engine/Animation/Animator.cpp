/*
 * Plays the states of a controller. In each frame step StepAll calls Advance on the registered
 * animators; Evaluate then moves the playheads, Move fires the clip events and activation keys
 * they pass, and CheckTransitions may start another state. current_ is the state being played, and
 * next_ holds a state only while a blend runs. Events run other components' code, which can play
 * another state or disable this animator, so changes_ counts such changes and the advancing code
 * stops once the count has moved. Initialize has to fill values_ and current_ from the controller
 * before they are used, and many entry points do this on demand.
 */
#include "Platform/Engine/Animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "Platform/Engine/Animation/AnimationEvents.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Tweening/FrameSteps.h"
#include "Platform/Runtime/Exception.h"

namespace Engine {

namespace {

// Slack for rounding, used on seconds for events and blends and on clip lengths for exit times.
constexpr double Epsilon = 1e-9;

// A null in the list is an animator that was disabled during a step; dirty says that there are
// nulls to erase.
struct Animators {
  std::vector<Animator*> list;
  bool dirty = false;
  bool stepping = false;
};

Animators& Raw() {
  static auto* animators = new Animators;
  return *animators;
}

void StepAll() {
  Animators& a = Raw();
  a.stepping = true;
  // The count is fixed first, so animators enabled during the step wait for the next one. The loop
  // goes by index because such an addition can reallocate the vector.
  const std::size_t n = a.list.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (Animator* animator = a.list[i]) animator->Advance();
  }
  a.stepping = false;
  if (a.dirty) {
    std::erase(a.list, nullptr);
    a.dirty = false;
  }
}

void ResetAll() { Raw() = Animators{}; }

// Used where animators come and go, so that the step and reset hooks are handed over by then; the
// hooks themselves use Raw.
Animators& Live() {
  Detail::FrameSteps::Use(Detail::FrameStep::Animators, &StepAll, &ResetAll);
  return Raw();
}

void ParameterMissing(std::string_view name, const Animator& animator) {
  Debug::LogWarning("Parameter '" + std::string(name) + "' does not exist.", const_cast<Animator&>(animator).Handle());
}

}  // namespace

std::int32_t Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (const char c : name) {
    // Through unsigned char, so bytes above 127 hash alike whether char is signed or not. The hash
    // is 32-bit FNV-1a, and the signed result may be negative.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

// Copies the controller and the settings but no playheads, parameter values or histories, so a
// copy starts playing from the default state.
Animator::Animator(const Animator& other)
    : ScriptBehaviour(other),
      controller_(other.controller_),
      controllerData_(other.controllerData_),
      speed_(other.speed_),
      updateMode_(other.updateMode_),
      keepState_(other.keepState_) {}

Animator& Animator::operator=(const Animator& other) {
  ScriptBehaviour::operator=(other);
  controller_ = other.controller_;
  controllerData_ = other.controllerData_;
  // The new data gets its own attempt at building, even if the old data failed.
  dataFailed_ = false;
  speed_ = other.speed_;
  updateMode_ = other.updateMode_;
  keepState_ = other.keepState_;
  initialized_ = false;
  return *this;
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  // The playheads and values_ are indices into the old controller's lists and must not be used
  // with the new one. When the animator is disabled, the rebuild waits for OnEnable or the next
  // call that needs it.
  initialized_ = false;
  if (IsActiveAndEnabled() && Ready(false)) Initialize();
}

// Builds the controller from its data on first request. A failure is remembered in dataFailed_, so
// the error is logged once and not on each frame.
std::shared_ptr<AnimatorController> Animator::GetController() const {
  if (!controller_ && !dataFailed_ && !controllerData_.Empty()) {
    try {
      // Works on a copy, so the object's name used as a fallback does not get into the stored
      // data.
      AnimatorControllerData data = controllerData_;
      if (data.name.empty()) data.name = GetGameObject().GetName();
      controller_ = AnimatorController::FromData(data);
    } catch (const System::Exception& e) {
      dataFailed_ = true;
      Debug::LogError("Animator on '" + GetGameObject().GetName() + "': its controller data does not build: " + e.Message(),
                      const_cast<Animator*>(this)->Handle());
    }
  }
  return controller_;
}

bool Animator::Ready(bool warn) const {
  // A controller without states counts as not ready, because Initialize enters the default state
  // and the playing code indexes States() unchecked.
  if (GetController() && !controller_->States().empty()) return true;
  if (warn) Debug::LogWarning("Animator is not playing an AnimatorController", const_cast<Animator*>(this)->Handle());
  return false;
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void Animator::OnEnable() {
  Animators& a = Live();
  if (std::find(a.list.begin(), a.list.end(), this) == a.list.end()) a.list.push_back(this);
  // Enabling again restarts from the default state with default parameters, unless keepState_ is
  // set.
  if (Ready(false) && (!initialized_ || (disabledSinceStart_ && !keepState_))) Initialize();
  disabledSinceStart_ = false;
}

void Animator::OnDisable() {
  Animators& a = Live();
  auto it = std::find(a.list.begin(), a.list.end(), this);
  // During a step the entry is set to null and not erased, since erasing would shift the indices
  // StepAll is using; StepAll erases it at the end.
  if (it != a.list.end()) {
    *it = nullptr;
    a.dirty = true;
    if (!a.stepping) {
      std::erase(a.list, nullptr);
      a.dirty = false;
    }
  }
  disabledSinceStart_ = true;
  // Stops a Move in progress even if an event disables the animator and enables it again before
  // Move looks.
  ++changes_;
}

// Needs Ready to have returned true, as controller_ is used without a check.
void Animator::Initialize() {
  const auto& parameters = controller_->Parameters();
  values_.assign(parameters.size(), Value{});
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    values_[i].f = parameters[i].defaultFloat;
    values_[i].i = parameters[i].defaultInt;
    // Triggers start unset, whatever their defaultBool says.
    values_[i].b = parameters[i].type == AnimatorControllerParameterType::Bool && parameters[i].defaultBool;
  }
  initialized_ = true;
  disabledSinceStart_ = false;
  next_ = Playhead{};
  blendElapsed_ = blendDuration_ = 0.0;
  Enter(current_, controller_->DefaultState(), 0.0);
  RecordState(current_.state);
}

void Animator::Rebind() {
  if (Ready(true)) Initialize();
}

void Animator::Enter(Playhead& head, std::int32_t state, double time) {
  head.state = state;
  head.time = time;
  // Marks that nothing at the start time has fired yet, so the first Move includes that exact
  // time.
  head.fresh = true;
  ++changes_;
}

// A blended transition is recorded when its blend ends, an immediate one when it is taken.
void Animator::RecordState(std::int32_t state) {
  stateHistory_.push_back(
      AnimatorStateChange{Time::FrameCount(), controller_->States()[static_cast<std::size_t>(state)].name});
}

void Animator::ClearHistory() {
  stateHistory_.clear();
  triggerHistory_.clear();
}

// ---------------------------------------------------------------------------------------
// Parameters

std::int32_t Animator::Parameter(std::string_view name, AnimatorControllerParameterType type, bool warn) const {
  if (!Ready(true)) return -1;
  const std::int32_t i = controller_->FindParameter(name);
  // A parameter of another type is reported as missing, so callers can use the index without
  // checking the type.
  if (i < 0 || controller_->Parameters()[static_cast<std::size_t>(i)].type != type) {
    if (warn) ParameterMissing(name, *this);
    return -1;
  }
  return i;
}

float Animator::GetFloat(std::string_view name) const {
  const std::int32_t i = Parameter(name, AnimatorControllerParameterType::Float, true);
  if (i < 0) return 0.0f;
  // Reading before initialization gives the controller's default and does not start playback.
  return initialized_ ? values_[static_cast<std::size_t>(i)].f
                      : controller_->Parameters()[static_cast<std::size_t>(i)].defaultFloat;
}

void Animator::SetFloat(std::string_view name, float value) {
  const std::int32_t i = Parameter(name, AnimatorControllerParameterType::Float, true);
  if (i < 0) return;
  // Must come before the write, or a later Initialize would overwrite the value with the default.
  // The other setters keep the same order.
  if (!initialized_) Initialize();
  values_[static_cast<std::size_t>(i)].f = value;
}

std::int32_t Animator::GetInteger(std::string_view name) const {
  const std::int32_t i = Parameter(name, AnimatorControllerParameterType::Int, true);
  if (i < 0) return 0;
  return initialized_ ? values_[static_cast<std::size_t>(i)].i
                      : controller_->Parameters()[static_cast<std::size_t>(i)].defaultInt;
}

void Animator::SetInteger(std::string_view name, std::int32_t value) {
  const std::int32_t i = Parameter(name, AnimatorControllerParameterType::Int, true);
  if (i < 0) return;
  if (!initialized_) Initialize();
  values_[static_cast<std::size_t>(i)].i = value;
}

bool Animator::GetBool(std::string_view name) const {
  const std::int32_t i = Parameter(name, AnimatorControllerParameterType::Bool, true);
  if (i < 0) return false;
  return initialized_ ? values_[static_cast<std::size_t>(i)].b
                      : controller_->Parameters()[static_cast<std::size_t>(i)].defaultBool;
}

void Animator::SetBool(std::string_view name, bool value) {
  const std::int32_t i = Parameter(name, AnimatorControllerParameterType::Bool, true);
  if (i < 0) return;
  if (!initialized_) Initialize();
  values_[static_cast<std::size_t>(i)].b = value;
}

void Animator::SetTrigger(std::string_view name) {
  const std::int32_t i = Parameter(name, AnimatorControllerParameterType::Trigger, true);
  if (i < 0) return;
  if (!initialized_) Initialize();
  // Stays set until a transition that has it as a condition is taken, or until ResetTrigger.
  // Setting it twice adds two history entries but still allows one transition.
  values_[static_cast<std::size_t>(i)].b = true;
  triggerHistory_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  const std::int32_t i = Parameter(name, AnimatorControllerParameterType::Trigger, true);
  if (i < 0) return;
  if (!initialized_) Initialize();
  values_[static_cast<std::size_t>(i)].b = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const std::int32_t i = Parameter(name, AnimatorControllerParameterType::Trigger, false);
  return i >= 0 && initialized_ && values_[static_cast<std::size_t>(i)].b;
}

// ---------------------------------------------------------------------------------------
// States

void Animator::Play(std::string_view stateName, std::int32_t layer, float normalizedTime) {
  Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(std::int32_t stateNameHash, std::int32_t layer, float normalizedTime) {
  if (!Ready(true)) return;
  if (layer > 0) {
    Debug::LogWarning("Invalid Layer Index '" + std::to_string(layer) + "'", Handle());
    return;
  }
  if (!initialized_) Initialize();
  const std::int32_t state = controller_->FindStateByHash(stateNameHash);
  if (state < 0) {
    Debug::LogWarning("Animator.GotoState: State could not be found", Handle());
    return;
  }
  // Negative infinity means no particular start time: a state already playing outside a blend is
  // left alone, and otherwise the state starts at 0.
  if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
    if (state == current_.state && next_.state < 0) return;
    normalizedTime = 0.0f;
  }
  // Drops a running blend; its destination is never recorded as entered.
  next_ = Playhead{};
  const double length = controller_->States()[static_cast<std::size_t>(state)].Length();
  // Converts a fraction of the length to seconds: 0.5 in a state of 2 seconds starts at 1.
  Enter(current_, state, static_cast<double>(normalizedTime) * length);
  RecordState(state);
}

AnimatorStateInfo Animator::Info(const Playhead& head) const {
  AnimatorStateInfo info;
  if (!controller_ || head.state < 0) return info;
  const AnimatorState& s = controller_->States()[static_cast<std::size_t>(head.state)];
  const double length = s.Length();
  info.shortNameHash = s.nameHash;
  info.fullPathHash = s.fullPathHash;
  info.tagHash = s.tagHash;
  info.length = static_cast<float>(length);
  // Not wrapped for loops: 5 seconds into a state of length 2 gives 2.5, two full rounds and a
  // half.
  info.normalizedTime = length > 0.0 ? static_cast<float>(head.time / length) : 0.0f;
  info.speed = s.speed;
  info.speedMultiplier =
      s.speedParameter >= 0 && initialized_ ? values_[static_cast<std::size_t>(s.speedParameter)].f : 1.0f;
  info.loop = s.Loops();
  info.name = s.name;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(std::int32_t) const {
  if (!initialized_) return {};
  return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(std::int32_t) const {
  return next_.state >= 0 ? Info(next_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(std::int32_t) const { return next_.state >= 0; }

bool Animator::HasState(std::int32_t layer, std::int32_t stateHash) const {
  // Asks the controller already built and does not build one from the data.
  return layer <= 0 && controller_ && controller_->FindStateByHash(stateHash) >= 0;
}

// ---------------------------------------------------------------------------------------
// Advancing

double Animator::StateSpeed(std::int32_t state) const {
  const AnimatorState& s = controller_->States()[static_cast<std::size_t>(state)];
  const double multiplier = s.speedParameter >= 0 ? values_[static_cast<std::size_t>(s.speedParameter)].f : 1.0;
  // A negative product counts as 0, so playheads stand still and never run backwards.
  return std::max(0.0, static_cast<double>(s.speed) * multiplier);
}

// Fires a copy, as the clip's own event is const and has no state info filled in. The result is
// false when the receiver disabled the animator or changed its state, and the caller must then
// stop using its playhead.
bool Animator::Fire(const AnimationEvent& event, const Playhead& head, std::uint64_t change) {
  AnimationEvent fired = event;
  fired.animatorStateInfo = Info(head);
  fired.clip = controller_->States()[static_cast<std::size_t>(head.state)].clip.get();
  AnimationEvents::Dispatch(GetGameObject(), fired);
  return IsActiveAndEnabled() && changes_ == change;
}

bool Animator::SetActive(bool active, std::uint64_t change) {
  GetGameObject().SetActive(active);
  return IsActiveAndEnabled() && changes_ == change;
}

bool Animator::Move(Playhead& head, double delta) {
  const AnimatorState& state = controller_->States()[static_cast<std::size_t>(head.state)];
  const double from = head.time;
  const double to = from + delta * StateSpeed(head.state);
  const bool inclusive = head.fresh;
  // Stored before any event fires, so receivers see the new time and a Play made by one of them is
  // not overwritten afterwards.
  head.time = to;
  head.fresh = false;
  const AnimationClip* clip = state.clip.get();
  if (!clip || (clip->Events().empty() && clip->ActiveKeys().empty())) return true;
  const double length = clip->Length();
  const std::uint64_t change = changes_;
  // The start is left out and the end included: an event at 0.5 fires in the move from 0 to 0.5,
  // not in the one from 0.5 to 1. A fresh head includes its start too.
  auto passes = [&](double at) { return (at > from || (inclusive && at == from)) && at <= to + Epsilon; };
  // One pass of the clip starting at `base`: events and keys in time order (events first at
  // equal times).
  auto pass = [&](double base) {
    const auto& events = clip->Events();
    const auto& keys = clip->ActiveKeys();
    std::size_t e = 0, k = 0;
    while (e < events.size() || k < keys.size()) {
      const bool takeEvent = k >= keys.size() || (e < events.size() && events[e].time <= keys[k].time);
      if (takeEvent) {
        const AnimationEvent& ev = events[e++];
        if (passes(base + ev.time) && !Fire(ev, head, change)) return false;
      } else {
        const AnimationActiveKey& key = keys[k++];
        if (passes(base + key.time) && !SetActive(key.active, change)) return false;
      }
    }
    return true;
  };
  if (!clip->IsLooping() || length <= 0.0) return pass(0.0);
  // Time runs on across loops, so each round gets its own base. With length 2, a move from 3.5 to
  // 4.5 covers rounds 1 and 2, with bases 2 and 4: an event at 1.8 fires as 3.8 and one at 0.2 as
  // 4.2.
  const auto first = static_cast<std::int64_t>(std::floor(from / length));
  const auto last = static_cast<std::int64_t>(std::floor((to + Epsilon) / length));
  // The cap bounds the work when a long step meets a very short clip; the playhead has already
  // moved the full distance.
  for (std::int64_t cycle = first; cycle <= last && cycle - first < 10000; ++cycle) {
    if (!pass(static_cast<double>(cycle) * length)) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& t, const AnimatorState& state, double before,
                               double after) const {
  const double e = t.exitTime;
  // In a looping state an exit time below 1 comes round in each loop, and it counts just in the
  // step that crosses it. With exit time 0.75, going from 1.6 to 1.8 gives k = 1, which is above
  // 0.85, so it is reached; from 1.8 to 2.0 k is still 1, but not above 1.05.
  if (state.Loops() && e < 1.0) {
    const double k = std::floor(after - e + Epsilon);
    return k >= 0.0 && k > before - e;
  }
  // Here the exit time stays reached once passed, so conditions that become true later can still
  // start the transition.
  return after + Epsilon >= e;
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  const auto& parameters = controller_->Parameters();
  for (const AnimatorCondition& c : t.conditions) {
    // A condition without a parameter index never holds, which blocks its transition.
    if (c.parameter < 0) return false;
    const auto i = static_cast<std::size_t>(c.parameter);
    const Value& v = values_[i];
    const bool isInt = parameters[i].type == AnimatorControllerParameterType::Int;
    const double number = isInt ? static_cast<double>(v.i) : static_cast<double>(v.f);
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        holds = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // For an Int parameter the threshold loses its fraction, so 2.7 equals the value 2.
        // Greater and Less compare with the full 2.7.
        holds = number == static_cast<double>(isInt ? std::trunc(c.threshold) : c.threshold);
        break;
      case AnimatorConditionMode::NotEqual:
        holds = number != static_cast<double>(isInt ? std::trunc(c.threshold) : c.threshold);
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Uses up the triggers named in the conditions of this transition; other set triggers stay for
// later ones.
void Animator::Take(const AnimatorStateTransition& t) {
  const auto& parameters = controller_->Parameters();
  for (const AnimatorCondition& c : t.conditions) {
    if (c.parameter >= 0 &&
        parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorControllerParameterType::Trigger) {
      values_[static_cast<std::size_t>(c.parameter)].b = false;
    }
  }
  const AnimatorState& destination = controller_->States()[static_cast<std::size_t>(t.destination)];
  const double start = static_cast<double>(t.offset) * destination.Length();
  // Without a duration the switch is immediate. Otherwise current_ keeps playing beside next_
  // until Evaluate ends the blend.
  if (t.duration <= 0.0f) {
    Enter(current_, t.destination, start);
    RecordState(t.destination);
  } else {
    Enter(next_, t.destination, start);
    blendElapsed_ = 0.0;
    blendDuration_ = t.duration;
  }
}

void Animator::CheckTransitions(double before, double after) {
  const AnimatorState& state = controller_->States()[static_cast<std::size_t>(current_.state)];
  auto can = [&](const AnimatorStateTransition& t) {
    // A transition with neither conditions nor an exit time is never taken; without this test it
    // would fire at once, since an empty condition list holds.
    if (t.conditions.empty() && !t.hasExitTime) return false;
    if (t.hasExitTime && !ExitTimeReached(t, state, before, after)) return false;
    return ConditionsHold(t);
  };
  // Transitions from any state go before the state's own, and in both lists the first that can be
  // taken wins.
  for (const AnimatorStateTransition& t : controller_->AnyStateTransitions()) {
    if (t.destination == current_.state && !t.canTransitionToSelf) continue;
    if (can(t)) return Take(t);
  }
  for (const AnimatorStateTransition& t : state.transitions) {
    if (can(t)) return Take(t);
  }
}

void Animator::Evaluate(float deltaTime) {
  if (!Ready(false)) return;
  if (!initialized_) Initialize();
  const double delta = std::max(0.0, static_cast<double>(deltaTime) * speed_);
  const std::uint64_t change = changes_;
  // Both states advance and fire events during a blend, but no transitions are checked, so a
  // trigger set now waits until the blend is over.
  if (next_.state >= 0) {
    if (!Move(current_, delta) || changes_ != change) return;
    if (!Move(next_, delta) || changes_ != change) return;
    blendElapsed_ += delta;
    // With a duration of 0.25 and steps of 0.1 the blend ends on the third step. The new current
    // state keeps the time it reached while blending.
    if (blendElapsed_ + Epsilon >= blendDuration_) {
      current_ = next_;
      next_ = Playhead{};
      ++changes_;
      RecordState(current_.state);
    }
    return;
  }
  const double length = controller_->States()[static_cast<std::size_t>(current_.state)].Length();
  const double before = length > 0.0 ? current_.time / length : 0.0;
  // Leaving here matters: after a change, before would belong to a state that is no longer
  // current.
  if (!Move(current_, delta) || changes_ != change) return;
  const double after = length > 0.0 ? current_.time / length : 0.0;
  CheckTransitions(before, after);
}

void Animator::Advance() {
  if (!IsActiveAndEnabled()) return;
  // The choice of clock and the check for being enabled are made here; Evaluate takes the delta it
  // is given and does neither.
  Evaluate(updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

}  // namespace Engine
