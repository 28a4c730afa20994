/*
 * Builds the state graph that animators play, either through direct calls or from a data record.
 * Names are hashed when they are added and found again by a linear scan over the hashes, while
 * conditions, speed parameters and transition destinations keep plain indices. Order therefore
 * matters: a parameter or state must be added before anything refers to it. The indices stay right
 * because the lists only grow. References go through the throwing lookups, which are built on the
 * ones that answer -1.
 */
#include "Platform/Engine/Animation/AnimatorController.h"

#include <algorithm>

#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Animation/AnimatorControllerData.h"
#include "Platform/Runtime/Exception.h"

namespace Engine {

// Chained calls append conditions, they do not replace them. The name is turned into an index at
// once, and an unknown one throws before the list changes.
AnimatorStateTransition& AnimatorStateTransition::When(std::string_view parameter, AnimatorConditionMode mode,
                                                       float threshold) {
  conditions.push_back(AnimatorCondition{mode, owner_->ParameterIndex(parameter), threshold});
  return *this;
}

AnimatorStateTransition& AnimatorStateTransition::ExitTime(float normalizedTime) {
  hasExitTime = true;
  // std::max gives back its first argument when the comparison is false, so NaN ends as 0 just as
  // a negative does: -0.5 is stored as 0, 1.5 stays 1.5.
  exitTime = std::max(0.0f, normalizedTime);
  return *this;
}

AnimatorStateTransition& AnimatorStateTransition::Duration(float seconds) {
  duration = std::max(0.0f, seconds);
  return *this;
}

AnimatorStateTransition& AnimatorStateTransition::Offset(float normalizedTime) {
  offset = std::max(0.0f, normalizedTime);
  return *this;
}

AnimatorStateTransition& AnimatorStateTransition::CanTransitionToSelf(bool can) {
  canTransitionToSelf = can;
  return *this;
}

AnimatorState& AnimatorState::SetSpeedParameter(std::string_view parameter) {
  speedParameter = owner_->ParameterIndex(parameter);
  return *this;
}

AnimatorState& AnimatorState::SetTag(std::string_view value) {
  // Text and hash are set together; writing `tag` directly would leave `tagHash` describing the
  // old tag.
  tag = value;
  tagHash = Animator::StringToHash(value);
  return *this;
}

std::shared_ptr<AnimatorController> AnimatorController::Create(std::string name) {
  return std::make_shared<AnimatorController>(std::move(name));
}

AnimatorControllerParameter& AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
  // The check compares hashes, so a different name with an equal hash is refused too; later
  // lookups could not tell the two apart.
  if (FindParameter(name) >= 0) throw System::ArgumentException("The parameter '" + name + "' is defined twice.");
  AnimatorControllerParameter p;
  p.nameHash = Animator::StringToHash(name);
  p.name = std::move(name);
  p.type = type;
  parameters_.push_back(std::move(p));
  // This refers into a vector, so the next AddParameter may leave it dangling.
  return parameters_.back();
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip) {
  // The lookup also matches full paths: once "Idle" exists, adding "Base Layer.Idle" is refused.
  if (FindState(name) >= 0) throw System::ArgumentException("The state '" + name + "' is defined twice.");
  AnimatorState& s = states_.emplace_back();
  // A raw pointer back to the controller lets the state's setters resolve parameter names. It
  // holds because the controller cannot be copied, and it must not be used after the controller is
  // gone.
  s.owner_ = this;
  s.nameHash = Animator::StringToHash(name);
  s.fullPathHash = Animator::StringToHash("Base Layer." + name);
  s.name = std::move(name);
  s.clip = std::move(clip);
  return s;
}

void AnimatorController::SetDefaultState(std::string_view name) { defaultState_ = StateIndex(name); }

AnimatorStateTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
  // The source is resolved before anything is added, so an unknown `from` leaves the controller
  // unchanged.
  AnimatorState& source = states_[static_cast<std::size_t>(StateIndex(from))];
  AnimatorStateTransition& t = source.transitions.emplace_back();
  t.owner_ = this;
  t.destination = StateIndex(to);
  return t;
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
  AnimatorStateTransition& t = anyState_.emplace_back();
  t.owner_ = this;
  t.destination = StateIndex(to);
  return t;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::AnimationClips() const {
  std::vector<std::shared_ptr<AnimationClip>> clips;
  for (const AnimatorState& s : states_) {
    // Clips are compared by pointer, so two separate clips with the same name are both listed.
    // States without a clip add nothing.
    if (s.clip && std::find(clips.begin(), clips.end(), s.clip) == clips.end()) clips.push_back(s.clip);
  }
  return clips;
}

std::int32_t AnimatorController::FindState(std::string_view name) const {
  return FindStateByHash(Animator::StringToHash(name));
}

// Accepts the hash of the short name or of the "Base Layer." path; the first match in the order of
// adding wins.
std::int32_t AnimatorController::FindStateByHash(std::int32_t hash) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].nameHash == hash || states_[i].fullPathHash == hash) return static_cast<std::int32_t>(i);
  return -1;
}

std::int32_t AnimatorController::FindParameter(std::string_view name) const {
  return FindParameterByHash(Animator::StringToHash(name));
}

std::int32_t AnimatorController::FindParameterByHash(std::int32_t hash) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].nameHash == hash) return static_cast<std::int32_t>(i);
  return -1;
}

std::int32_t AnimatorController::StateIndex(std::string_view name) const {
  const std::int32_t i = FindState(name);
  if (i < 0)
    throw System::ArgumentException("The controller '" + GetName() + "' has no state '" + std::string(name) + "'.");
  return i;
}

std::int32_t AnimatorController::ParameterIndex(std::string_view name) const {
  const std::int32_t i = FindParameter(name);
  if (i < 0) {
    throw System::ArgumentException("The controller '" + GetName() + "' has no parameter '" + std::string(name) + "'.");
  }
  return i;
}

// The sections are built in dependency order: states need clips and parameters, the default needs
// states, and transitions need both states and parameters. If a reference is bad, the exception
// releases the half-built controller and the caller gets none.
std::shared_ptr<AnimatorController> AnimatorController::FromData(const AnimatorControllerData& data) {
  auto c = Create(data.name);
  std::vector<std::shared_ptr<AnimationClip>> clips;
  for (const auto& clipData : data.clips) {
    auto clip = AnimationClip::Create(clipData.name, clipData.length, clipData.loop);
    for (const auto& e : clipData.events) {
      AnimationEvent ev;
      ev.time = e.time;
      ev.functionName = e.function;
      ev.floatParameter = e.floatParameter;
      ev.intParameter = e.intParameter;
      ev.stringParameter = e.stringParameter;
      clip->AddEvent(std::move(ev));
    }
    for (const auto& k : clipData.activeKeys) clip->AddActiveKey(k.time, k.active);
    clips.push_back(std::move(clip));
  }
  auto findClip = [&](const std::string& name) -> std::shared_ptr<AnimationClip> {
    // An empty name means a state without a clip, whereas a name that matches nothing is an error.
    // Among clips of equal name the first is used.
    if (name.empty()) return nullptr;
    for (const auto& clip : clips)
      if (clip->GetName() == name) return clip;
    throw System::ArgumentException("The controller '" + data.name + "' has no clip '" + name + "'.");
  };
  for (const auto& p : data.parameters) {
    AnimatorControllerParameter& added = c->AddParameter(p.name, p.type);
    added.defaultFloat = p.defaultFloat;
    added.defaultInt = p.defaultInt;
    added.defaultBool = p.defaultBool;
  }
  for (const auto& s : data.states) {
    AnimatorState& state = c->AddState(s.name, findClip(s.clip));
    state.SetSpeed(s.speed);
    if (!s.speedParameter.empty()) state.SetSpeedParameter(s.speedParameter);
    if (!s.tag.empty()) state.SetTag(s.tag);
  }
  if (!data.defaultState.empty()) c->SetDefaultState(data.defaultState);
  for (const auto& t : data.transitions) {
    // "Any State" is reserved as a source here, so a state of that name cannot be given
    // transitions of its own through data.
    AnimatorStateTransition& added =
        t.from.empty() || t.from == "Any State" ? c->AddAnyStateTransition(t.to) : c->AddTransition(t.from, t.to);
    for (const auto& cond : t.conditions) added.When(cond.parameter, cond.mode, cond.threshold);
    // Called only when a time is given, since ExitTime also sets `hasExitTime`; a given 0 is still
    // an exit time.
    if (t.exitTime) added.ExitTime(*t.exitTime);
    added.Duration(t.duration).Offset(t.offset).CanTransitionToSelf(t.canTransitionToSelf);
  }
  return c;
}

}  // namespace Engine
