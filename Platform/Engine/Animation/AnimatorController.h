#pragma once
// An animator controller: the parameters, the states (each playing a clip) and the
// transitions between them that Animators run. One controller may drive many animators;
// each animator keeps its own parameter values and state. Built in code or from data
// (AnimatorControllerData):
//
//   auto c = AnimatorController::Create("Enemy");
//   c->AddParameter("Speed", AnimatorControllerParameterType::Float);
//   c->AddParameter("Attack", AnimatorControllerParameterType::Trigger);
//   c->AddState("Idle / Run", idleClip);                     // the first state is the default
//   c->AddState("Attack", attackClip);
//   c->AddTransition("Idle / Run", "Attack").When("Attack");
//   c->AddTransition("Attack", "Idle / Run").ExitTime(1.0f);
//   c->AddAnyStateTransition("Hit").When("Hit");
//
// Transitions:
// - A transition is taken when all its conditions hold and, with an exit time, when the
//   state reached it: for a looping clip an exit time below 1 is reached each time the
//   state's normalized time passes k + exitTime; otherwise when the normalized time is at
//   or past it. A transition with neither conditions nor exit time is never taken.
// - Any-state transitions are checked first, then the current state's, in the order added;
//   the first that can be taken wins and consumes the triggers its conditions read.
// - `Duration(s)` blends for s seconds (both states play and fire their events; the
//   destination becomes current at the end); 0 (the default) switches at once. The
//   destination starts at `Offset(normalized)`.
// States, parameters and transitions are referenced by name; an unknown name throws
// System::ArgumentException. Configure a returned state or transition right away: adding
// more may move it.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/Animation/AnimationClip.h"
#include "Platform/Engine/Object.h"

namespace Engine {

struct AnimatorControllerData;

enum class AnimatorControllerParameterType : std::int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  std::int32_t nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  std::int32_t defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode : std::int32_t { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::int32_t parameter = -1;  // index in the controller's parameters
  float threshold = 0.0f;
};

class AnimatorController;

class AnimatorStateTransition {
 public:
  // If/IfNot for bool and trigger parameters; Greater/Less for floats and ints;
  // Equals/NotEqual for ints.
  AnimatorStateTransition& When(std::string_view parameter, AnimatorConditionMode mode = AnimatorConditionMode::If,
                                float threshold = 0.0f);
  AnimatorStateTransition& ExitTime(float normalizedTime);
  AnimatorStateTransition& Duration(float seconds);
  AnimatorStateTransition& Offset(float normalizedTime);
  // Any-state transitions only: whether it may restart the state it leads to (true).
  AnimatorStateTransition& CanTransitionToSelf(bool can);

  std::int32_t destination = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.0f;
  float offset = 0.0f;
  bool canTransitionToSelf = true;

 private:
  friend class AnimatorController;
  AnimatorController* owner_ = nullptr;
};

class AnimatorState {
 public:
  AnimatorState& SetSpeed(float value) {
    speed = value;
    return *this;
  }
  // The state's speed is multiplied by this float parameter.
  AnimatorState& SetSpeedParameter(std::string_view parameter);
  AnimatorState& SetTag(std::string_view tag);

  std::string name;
  std::int32_t nameHash = 0;
  std::int32_t fullPathHash = 0;
  std::shared_ptr<AnimationClip> clip;
  float speed = 1.0f;
  std::int32_t speedParameter = -1;
  std::string tag;
  std::int32_t tagHash = 0;
  std::deque<AnimatorStateTransition> transitions;

  // The clip's length, or 1 s without a clip.
  float Length() const { return clip ? clip->Length() : 1.0f; }
  bool Loops() const { return clip && clip->IsLooping(); }

 private:
  friend class AnimatorController;
  AnimatorController* owner_ = nullptr;
};

class AnimatorController final : public Object {
 public:
  explicit AnimatorController(std::string name) : Object(std::move(name)) {}
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  static std::shared_ptr<AnimatorController> Create(std::string name);
  // A controller described by data (see AnimatorControllerData); bad references throw
  // System::ArgumentException.
  static std::shared_ptr<AnimatorController> FromData(const AnimatorControllerData& data);

  AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
  AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> clip = nullptr);
  void SetDefaultState(std::string_view name);
  AnimatorStateTransition& AddTransition(std::string_view from, std::string_view to);
  AnimatorStateTransition& AddAnyStateTransition(std::string_view to);

  const std::vector<AnimatorControllerParameter>& Parameters() const { return parameters_; }
  const std::deque<AnimatorState>& States() const { return states_; }
  const std::deque<AnimatorStateTransition>& AnyStateTransitions() const { return anyState_; }
  std::int32_t DefaultState() const { return defaultState_; }
  // The distinct clips of the states, in state order.
  std::vector<std::shared_ptr<AnimationClip>> AnimationClips() const;

  // Indices, or -1 for none.
  std::int32_t FindState(std::string_view name) const;
  std::int32_t FindStateByHash(std::int32_t hash) const;
  std::int32_t FindParameter(std::string_view name) const;
  std::int32_t FindParameterByHash(std::int32_t hash) const;

  // Like Find*, but an unknown name throws System::ArgumentException.
  std::int32_t StateIndex(std::string_view name) const;
  std::int32_t ParameterIndex(std::string_view name) const;

 private:
  std::vector<AnimatorControllerParameter> parameters_;
  std::deque<AnimatorState> states_;
  std::deque<AnimatorStateTransition> anyState_;
  std::int32_t defaultState_ = 0;
};

}  // namespace Engine
