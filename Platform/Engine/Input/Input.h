#pragma once
// The engine's input as code reads it during a frame: touches, the mouse and named
// buttons. Values change only in the frame's input stage (before Start and Update), so
// they hold for the whole frame.
//
// Where input comes from: the stand-in has no device; `InputScript` feeds it (tests, the
// autoplay bot, the desktop front end later). See InputScript.h for the frame rules.
//
// - Touches are listed in the order their fingers went down. A touch that ended or was
//   cancelled is listed (with that phase) for one frame and gone in the next. A listed
//   touch that did not move this frame is Stationary with a zero delta.
// - `GetTouch(i)` outside [0, TouchCount()) throws System::ArgumentException("Index out of
//   bounds.").
// - Mouse buttons 0 (left), 1 (right), 2 (middle): `GetMouseButtonDown` is true in the
//   frame the button went down, `GetMouseButtonUp` in the frame it went up,
//   `GetMouseButton` while it is held (including the down frame). Another index throws
//   System::ArgumentException("Invalid mouse button index.").
// - With `SimulateMouseWithTouches` (on by default, as on a phone), the first finger that
//   goes down also drives mouse button 0 and the mouse position until it lifts; scripted
//   mouse actions wait while any finger is down.
// - Named buttons ("Submit", "Cancel", any name): `GetButtonDown(name)` is true for one
//   frame per scripted press.

#include <cstdint>
#include <span>
#include <string_view>

#include "Platform/Engine/Vector2.h"
#include "Platform/Engine/Vector3.h"

namespace Engine {

enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  std::int32_t fingerId = 0;
  Vector2 position;
  Vector2 rawPosition;
  // The change of position since the previous frame.
  Vector2 deltaPosition;
  // The unscaled length of the frame.
  float deltaTime = 0.0f;
  std::int32_t tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode : std::int32_t { None = 0, Escape = 27 };

// The name under which a key is pressed ("Escape").
std::string_view KeyName(KeyCode key);

class Input {
 public:
  static std::int32_t TouchCount();
  static Touch GetTouch(std::int32_t index);
  static std::span<const Touch> Touches();
  static bool TouchSupported() { return true; }
  static bool MousePresent() { return true; }

  static bool GetMouseButton(std::int32_t button);
  static bool GetMouseButtonDown(std::int32_t button);
  static bool GetMouseButtonUp(std::int32_t button);
  // In screen pixels, z 0.
  static Vector3 MousePosition();

  static bool GetButtonDown(std::string_view name);
  // A key is the named button of its name ("Escape"; the Android back button reports it).
  static bool GetKeyDown(KeyCode key);

  // Whether the mouse's state comes from a finger (touch simulation) rather than from
  // mouse input.
  static bool MouseDrivenByTouch();

  static bool SimulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool simulate);
};

}  // namespace Engine
