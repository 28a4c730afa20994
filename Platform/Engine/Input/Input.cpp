/*
 * Plays queued scripted input into a snapshot of touches, mouse buttons and named buttons, and
 * answers queries from that snapshot. InputScript queues actions per finger and for the mouse,
 * plus button names. Sample, handed to FrameSteps as the input step, takes at most one entry from
 * each queue and updates the shared InputState. Input's getters only read that state, so a queued
 * action stays invisible until a later Sample. Touches are applied before the mouse, because a
 * finger can drive mouse button 0 while the mouse queue waits.
 */
#include "Platform/Engine/Input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Input/InputScript.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Tweening/FrameSteps.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"

namespace Engine {

namespace {

enum class ActionKind { Press, Move, Release, Cancel, Hold };

// One entry fills one frame of a finger or of the mouse. Without a position the pointer stays
// where it is. Only the mouse path reads button, and its default of 0 lets moves and holds pass
// the check in QueueMouse.
struct Action {
  ActionKind kind;
  std::optional<Vector2> position;
  std::int32_t button = 0;
};

struct FingerQueue {
  std::int32_t fingerId;
  std::deque<Action> actions;
};

constexpr std::size_t MouseButtons = 3;

struct InputState {
  std::vector<Touch> touches;
  std::vector<FingerQueue> fingers;
  std::deque<Action> mouse;
  std::deque<std::string> buttons;
  std::array<bool, MouseButtons> held{};
  std::array<bool, MouseButtons> down{};
  std::array<bool, MouseButtons> up{};
  Vector3 mousePosition;
  bool simulate = true;
  // The finger that drives mouse button 0, when one does.
  std::optional<std::int32_t> simulatedFinger;
  bool mouseFromTouch = false;
  // Keeps the old name on frames without a press, so it means something only while buttonPressed
  // is true.
  std::string buttonThisFrame;
  bool buttonPressed = false;
};

InputState& State() {
  static auto* state = new InputState;
  return *state;
}

void Sample();
void ResetState() { State() = InputState{}; }
// Entry point for code outside the frame step: it hands Sample and ResetState to FrameSteps before
// returning the state. Using State directly there would skip that step.
InputState& Live() {
  Detail::FrameSteps::Use(Detail::FrameStep::InputSample, &Sample, &ResetState);
  return State();
}

Touch* FindTouch(InputState& s, std::int32_t fingerId) {
  for (Touch& t : s.touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

FingerQueue& QueueOf(InputState& s, std::int32_t fingerId) {
  for (FingerQueue& q : s.fingers)
    if (q.fingerId == fingerId) return q;
  s.fingers.push_back(FingerQueue{fingerId, {}});
  return s.fingers.back();
}

void ApplyTouch(InputState& s, std::int32_t fingerId, const Action& a, float dt) {
  Touch* t = FindTouch(s, fingerId);
  switch (a.kind) {
    case ActionKind::Press:
      if (t) {
        Debug::LogWarning(System::Format("Scripted input: finger {0} is already down.", fingerId));
        return;
      }
      // The position is present because both Press overloads supply one. dt is passed in because
      // Sample stamps deltaTime before this touch exists.
      s.touches.push_back(Touch{fingerId, *a.position, *a.position, Vector2{}, dt, 1, TouchPhase::Began});
      return;
    case ActionKind::Hold:
      return;
    case ActionKind::Move:
    case ActionKind::Release:
    case ActionKind::Cancel:
      break;
  }
  if (!t) {
    Debug::LogWarning(System::Format("Scripted input: finger {0} is not down.", fingerId));
    return;
  }
  // The delta must be taken before position is overwritten: from (10, 5) to (14, 5) it is (4, 0).
  // Without a position it stays at the zero Sample wrote.
  if (a.position) {
    t->deltaPosition = *a.position - t->position;
    t->position = *a.position;
    t->rawPosition = *a.position;
  }
  if (a.kind == ActionKind::Move) {
    t->phase = t->deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
  } else {
    t->phase = a.kind == ActionKind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
  }
}

// A finger is adopted only in the frame it Began, so one that is already resting on the screen
// does not take over the mouse when the driving finger lifts.
void SimulateMouse(InputState& s) {
  if (!s.simulatedFinger) {
    for (const Touch& t : s.touches) {
      if (t.phase == TouchPhase::Began) {
        s.simulatedFinger = t.fingerId;
        s.held[0] = s.down[0] = true;
        break;
      }
    }
  }
  if (!s.simulatedFinger) return;
  const Touch* t = FindTouch(s, *s.simulatedFinger);
  if (!t) {
    s.simulatedFinger.reset();
    return;
  }
  s.mousePosition = Vector3{t->position.x, t->position.y, 0.0f};
  if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
    s.held[0] = false;
    s.up[0] = true;
    s.simulatedFinger.reset();
  }
}

// Press and release act only when held changes, so a repeated press gives no second down and
// releasing an idle button gives no up. A given position applies either way.
void ApplyMouse(InputState& s, const Action& a) {
  if (a.position) s.mousePosition = Vector3{a.position->x, a.position->y, 0.0f};
  const auto b = static_cast<std::size_t>(a.button);
  switch (a.kind) {
    case ActionKind::Press:
      if (!s.held[b]) s.held[b] = s.down[b] = true;
      break;
    case ActionKind::Release:
    case ActionKind::Cancel:
      if (s.held[b]) {
        s.held[b] = false;
        s.up[b] = true;
      }
      break;
    case ActionKind::Move:
    case ActionKind::Hold:
      break;
  }
}

void Sample() {
  InputState& s = State();
  const float dt = Time::UnscaledDeltaTime();
  // Touches that ended last frame go before new actions are applied, so a finger released in one
  // frame can be pressed in the next without ApplyTouch finding its old entry.
  std::erase_if(s.touches,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2{};
    t.deltaTime = dt;
  }
  for (FingerQueue& q : s.fingers) {
    if (q.actions.empty()) continue;
    const Action a = q.actions.front();
    q.actions.pop_front();
    ApplyTouch(s, q.fingerId, a, dt);
  }
  // IsIdle treats the mere presence of a finger's queue as pending work, so drained queues must be
  // removed.
  std::erase_if(s.fingers, [](const FingerQueue& q) { return q.actions.empty(); });

  s.down.fill(false);
  s.up.fill(false);
  // Evaluated after the touches have changed, so a finger that lifts in this frame still counts
  // and its release reaches the mouse as an up.
  const bool touchDriven = s.simulate && (!s.touches.empty() || s.simulatedFinger);
  if (touchDriven) {
    SimulateMouse(s);
    s.mouseFromTouch = true;
  } else if (!s.mouse.empty()) {
    s.mouseFromTouch = false;
    const Action a = s.mouse.front();
    s.mouse.pop_front();
    ApplyMouse(s, a);
  }

  s.buttonPressed = false;
  if (!s.buttons.empty()) {
    s.buttonThisFrame = std::move(s.buttons.front());
    s.buttons.pop_front();
    s.buttonPressed = true;
  }
}

std::size_t ButtonIndex(std::int32_t button) {
  if (button < 0 || static_cast<std::size_t>(button) >= MouseButtons)
    throw System::ArgumentException("Invalid mouse button index.");
  return static_cast<std::size_t>(button);
}

void QueueTouch(std::int32_t fingerId, Action a) { QueueOf(Live(), fingerId).actions.push_back(std::move(a)); }

// The index is checked when the action is queued, so the exception reaches the script's caller and
// ApplyMouse can index its arrays without a check.
void QueueMouse(Action a) {
  (void)ButtonIndex(a.button);
  Live().mouse.push_back(std::move(a));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Input

std::int32_t Input::TouchCount() { return static_cast<std::int32_t>(Live().touches.size()); }

Touch Input::GetTouch(std::int32_t index) {
  const auto& touches = Live().touches;
  if (index < 0 || static_cast<std::size_t>(index) >= touches.size())
    throw System::ArgumentException("Index out of bounds.");
  return touches[static_cast<std::size_t>(index)];
}

// The span views the live vector, which Sample edits in place, so it must not be kept past the
// frame. GetTouch returns a copy instead.
std::span<const Touch> Input::Touches() { return Live().touches; }

bool Input::GetMouseButton(std::int32_t button) { return Live().held[ButtonIndex(button)]; }
bool Input::GetMouseButtonDown(std::int32_t button) { return Live().down[ButtonIndex(button)]; }
bool Input::GetMouseButtonUp(std::int32_t button) { return Live().up[ButtonIndex(button)]; }
Vector3 Input::MousePosition() { return Live().mousePosition; }

std::string_view KeyName(KeyCode key) {
  switch (key) {
    case KeyCode::Escape:
      return "Escape";
    case KeyCode::None:
      break;
  }
  return "None";
}

// None is ruled out first because KeyName turns it into "None", which could otherwise match a
// scripted button of that name.
bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::None && GetButtonDown(KeyName(key)); }

bool Input::GetButtonDown(std::string_view name) {
  const InputState& s = Live();
  return s.buttonPressed && s.buttonThisFrame == name;
}

bool Input::MouseDrivenByTouch() { return Live().mouseFromTouch; }

bool Input::SimulateMouseWithTouches() { return Live().simulate; }
void Input::SetSimulateMouseWithTouches(bool simulate) { Live().simulate = simulate; }

// ---------------------------------------------------------------------------------------
// InputScript

void InputScript::Press(std::int32_t fingerId, Vector2 position) {
  QueueTouch(fingerId, Action{ActionKind::Press, position});
}

std::int32_t InputScript::Press(Vector2 position) {
  InputState& s = Live();
  std::int32_t id = 0;
  // An Ended or Canceled touch counts as free, since the next Sample drops it before applying the
  // new press: with finger 0 just ended and finger 1 down, the result is 0. Pending queues count
  // as used, so two calls in a row return different ids.
  auto used = [&](std::int32_t candidate) {
    for (const Touch& t : s.touches)
      if (t.fingerId == candidate && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
    for (const FingerQueue& q : s.fingers)
      if (q.fingerId == candidate && !q.actions.empty()) return true;
    return false;
  };
  while (used(id)) ++id;
  Press(id, position);
  return id;
}

void InputScript::MoveTo(std::int32_t fingerId, Vector2 position) {
  QueueTouch(fingerId, Action{ActionKind::Move, position});
}
void InputScript::Release(std::int32_t fingerId) { QueueTouch(fingerId, Action{ActionKind::Release, std::nullopt}); }
void InputScript::Release(std::int32_t fingerId, Vector2 position) {
  QueueTouch(fingerId, Action{ActionKind::Release, position});
}
void InputScript::Cancel(std::int32_t fingerId) { QueueTouch(fingerId, Action{ActionKind::Cancel, std::nullopt}); }

void InputScript::Hold(std::int32_t fingerId, std::int32_t frames) {
  for (std::int32_t i = 0; i < frames; ++i) QueueTouch(fingerId, Action{ActionKind::Hold, std::nullopt});
}

// The moves run from t = 1/steps to t = 1: from (0, 0) to (100, 0) in 4 steps they visit x = 25,
// 50, 75 and 100. With steps of zero or less the loop is skipped, so nothing is divided by zero
// and the finger lifts at from.
void InputScript::Drag(std::int32_t fingerId, Vector2 from, Vector2 to, std::int32_t steps) {
  Press(fingerId, from);
  for (std::int32_t i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    MoveTo(fingerId, from + (to - from) * t);
  }
  Release(fingerId);
}

void InputScript::MouseMoveTo(Vector2 position) { QueueMouse(Action{ActionKind::Move, position}); }
void InputScript::MousePress(std::int32_t button) { QueueMouse(Action{ActionKind::Press, std::nullopt, button}); }
void InputScript::MousePress(std::int32_t button, Vector2 position) {
  QueueMouse(Action{ActionKind::Press, position, button});
}
void InputScript::MouseRelease(std::int32_t button) { QueueMouse(Action{ActionKind::Release, std::nullopt, button}); }
void InputScript::MouseRelease(std::int32_t button, Vector2 position) {
  QueueMouse(Action{ActionKind::Release, position, button});
}
void InputScript::MouseHold(std::int32_t frames) {
  for (std::int32_t i = 0; i < frames; ++i) QueueMouse(Action{ActionKind::Hold, std::nullopt});
}

// An invalid button throws in MousePress, before anything is queued. The release carries no
// position, so the button goes up where the last move ended.
void InputScript::MouseDrag(Vector2 from, Vector2 to, std::int32_t steps, std::int32_t button) {
  MousePress(button, from);
  for (std::int32_t i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    MouseMoveTo(from + (to - from) * t);
  }
  MouseRelease(button);
}

void InputScript::PressButton(std::string name) { Live().buttons.push_back(std::move(name)); }

bool InputScript::IsIdle() {
  const InputState& s = Live();
  return s.fingers.empty() && s.mouse.empty() && s.buttons.empty();
}

void InputScript::Clear() {
  InputState& s = Live();
  s.fingers.clear();
  s.mouse.clear();
  s.buttons.clear();
}

}  // namespace Engine
