#pragma once
// The animator: runs an AnimatorController on its object. It keeps the parameter values,
// the state it plays and how far, takes the controller's transitions, and fires the clips'
// events and activation keys at their times. The stand-in animates no bones; what a real
// engine would show is the state and its time, which the animator reports.
//
// Timing: every enabled animator on an active object advances once per frame in the
// AfterRoutines stage, after the tweens (so parameters set in Update are seen the same
// frame), by the frame's scaled delta (unscaled with UpdateMode::UnscaledTime) times `speed`
// times the state's speed. In one advance the animator
//   1. moves the current state (and, while blending, the destination) and fires the events
//      and keys whose times it passed, in time order: times in (before, after], and the
//      start time too on the first advance after a state began; a looping clip fires them
//      on every pass;
//   2. when not blending, checks the transitions (see AnimatorController) and takes the
//      first one that can be taken; a switch without blend shows the new state at once,
//      whose events fire from its next advance on.
// An event handler that changes the state (Play, a trigger taken later), disables the
// animator or deactivates its object ends the advance there.
//
// - `Play(state, layer, normalizedTime)` jumps to the state at that time at once (ending a
//   blend); without a time it starts the state from 0 unless it is already the current
//   one. An unknown state gives the warning "Animator.GotoState: State could not be found".
// - Parameters: unknown names give the warning "Parameter '<name>' does not exist."; a
//   trigger stays set until a transition consumes it or ResetTrigger.
// - Enabling the animator (first time, or again without KeepAnimatorStateOnDisable) starts
//   from the default state with the parameters at their defaults.
// - Without a controller, parameter calls and Play give the warning "Animator is not
//   playing an AnimatorController".
// - Only layer 0 exists (layer -1 means it too).
// - Negative speeds count as 0.
// Recording: `StateHistory()` lists every state the animator entered (frame, name);
// `TriggerHistory()` every SetTrigger in order.
//
// Content files describe the controller in place, as `controllerData`
// (AnimatorControllerData); the animator builds its controller from it when first asked
// for one and none was set. Data that does not build (a state naming an unknown clip) is an
// error line and leaves the animator without a controller.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Engine/Animation/AnimatorController.h"
#include "Platform/Engine/Animation/AnimatorControllerData.h"
#include "Platform/Engine/Animation/AnimatorStateInfo.h"
#include "Platform/Engine/ScriptBehaviour.h"

namespace Engine {

enum class AnimatorUpdateMode : std::int32_t { Normal = 0, UnscaledTime = 2 };

struct AnimatorStateChange {
  std::int32_t frame;
  std::string state;
};

class Animator final : public ScriptBehaviour {
 public:
  Animator() = default;
  // Copies take the controller and settings; they start from the default state.
  Animator(const Animator& other);
  Animator& operator=(const Animator& other);

  // A stable 32-bit hash of a name (states, parameters, tags).
  static std::int32_t StringToHash(std::string_view name);

  // The controller (built from `controllerData` on the first call that finds none).
  std::shared_ptr<AnimatorController> GetController() const;
  const AnimatorControllerData& ControllerData() const { return controllerData_; }
  // Starts from the controller's default state (when the animator is enabled).
  void SetController(std::shared_ptr<AnimatorController> controller);

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  bool KeepAnimatorStateOnDisable() const { return keepState_; }
  void SetKeepAnimatorStateOnDisable(bool keep) { keepState_ = keep; }

  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  std::int32_t GetInteger(std::string_view name) const;
  void SetInteger(std::string_view name, std::int32_t value);
  bool GetBool(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Whether a trigger is set (not yet consumed).
  bool IsTriggerSet(std::string_view name) const;

  static constexpr float KeepTime = -std::numeric_limits<float>::infinity();
  void Play(std::string_view stateName, std::int32_t layer = -1, float normalizedTime = KeepTime);
  void Play(std::int32_t stateNameHash, std::int32_t layer = -1, float normalizedTime = KeepTime);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(std::int32_t layer = 0) const;
  // The destination of a blend (a default info outside one).
  AnimatorStateInfo GetNextAnimatorStateInfo(std::int32_t layer = 0) const;
  bool IsInTransition(std::int32_t layer = 0) const;
  bool HasState(std::int32_t layer, std::int32_t stateHash) const;
  std::int32_t LayerCount() const { return 1; }

  // Advances now by `deltaTime` seconds (times `speed`), as a frame does.
  void Evaluate(float deltaTime);
  // Back to the default state with the parameters at their defaults.
  void Rebind();

  const std::vector<AnimatorStateChange>& StateHistory() const { return stateHistory_; }
  const std::vector<std::string>& TriggerHistory() const { return triggerHistory_; }
  void ClearHistory();

  // The frame's advance of every enabled animator (internal).
  void Advance();

  static void VisitFields(System::FieldList<Animator>& f) {
    f.NonPublic("controller", &Animator::controller_).FormerlyNamed("m_Controller");
    f.NonPublic("controllerData", &Animator::controllerData_);
    f.NonPublic("speed", &Animator::speed_).FormerlyNamed("m_Speed");
    f.NonPublic("updateMode", &Animator::updateMode_).FormerlyNamed("m_UpdateMode");
    f.NonPublic("keepAnimatorStateOnDisable", &Animator::keepState_).FormerlyNamed("m_KeepAnimatorStateOnDisable");
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0.0f;
    std::int32_t i = 0;
    bool b = false;
  };
  struct Playhead {
    std::int32_t state = -1;
    double time = 0.0;  // seconds of clip time since the state began
    bool fresh = true;  // no advance since it began: the start time fires too
  };

  bool Ready(bool warn) const;
  std::int32_t Parameter(std::string_view name, AnimatorControllerParameterType type, bool warn) const;
  void Initialize();
  void Enter(Playhead& head, std::int32_t state, double time);
  void RecordState(std::int32_t state);
  double StateSpeed(std::int32_t state) const;
  // Moves a playhead by `delta` seconds of animator time; false when the advance must end.
  bool Move(Playhead& head, double delta);
  bool Fire(const AnimationEvent& event, const Playhead& head, std::uint64_t change);
  bool SetActive(bool active, std::uint64_t change);
  bool ExitTimeReached(const AnimatorStateTransition& t, const AnimatorState& state, double before, double after) const;
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  void Take(const AnimatorStateTransition& t);
  void CheckTransitions(double before, double after);
  AnimatorStateInfo Info(const Playhead& head) const;

  mutable std::shared_ptr<AnimatorController> controller_;
  AnimatorControllerData controllerData_;
  // The data was tried and did not build.
  mutable bool dataFailed_ = false;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool keepState_ = false;

  std::vector<Value> values_;
  Playhead current_;
  Playhead next_;
  double blendElapsed_ = 0.0;
  double blendDuration_ = 0.0;
  bool initialized_ = false;
  bool disabledSinceStart_ = false;
  // Counts state changes; an advance ends when it moves under it.
  std::uint64_t changes_ = 0;
  std::vector<AnimatorStateChange> stateHistory_;
  std::vector<std::string> triggerHistory_;
};

}  // namespace Engine

template <>
struct System::EnumNames<Engine::AnimatorUpdateMode> {
  using E = Engine::AnimatorUpdateMode;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::Normal, "Normal"}, {E::UnscaledTime, "UnscaledTime"}};
};
