#pragma once
// Scripted input: queues of actions that the engine's input stage plays, frame by frame,
// into what `Input` reports. Tests and the autoplay bot drive touches and the mouse with it.
//
// Frame rules:
// - Each finger has its own queue; the input stage of every frame takes at most one action
//   from each finger's queue, so a press, each move and the release each take a frame, and
//   fingers move in parallel. The mouse has one queue, and named buttons another, with the
//   same rule.
// - An action queued during frame n (or before the first frame) shows in frame n+1 at the
//   earliest.
// - Press: a new touch, phase Began, at the point. Move: phase Moved with the delta from
//   the previous position (Stationary when it does not move). Release: phase Ended (at the
//   point, when given, with its delta). Cancel: phase Canceled. Hold: a frame with no
//   change (Stationary).
// - Pressing a finger that is down, or moving/releasing one that is not, does nothing but
//   write a warning.
//
//   InputScript::Press(0, {540, 960});        // frame 1: Began
//   InputScript::MoveTo(0, {560, 960});       // frame 2: Moved, delta (20, 0)
//   InputScript::Release(0);                  // frame 3: Ended
//   Player::RunFrames(4);                     // frame 4: no touch

#include <cstdint>
#include <string>

#include "Platform/Engine/Input/Input.h"
#include "Platform/Engine/Vector2.h"

namespace Engine {

class InputScript {
 public:
  static void Press(std::int32_t fingerId, Vector2 position);
  // Presses the lowest finger id that is neither down nor queued; returns it.
  static std::int32_t Press(Vector2 position);
  static void MoveTo(std::int32_t fingerId, Vector2 position);
  static void Release(std::int32_t fingerId);
  static void Release(std::int32_t fingerId, Vector2 position);
  static void Cancel(std::int32_t fingerId);
  static void Hold(std::int32_t fingerId, std::int32_t frames = 1);
  // Press at `from`, `steps` moves in equal parts to `to`, then release: steps + 2 frames.
  static void Drag(std::int32_t fingerId, Vector2 from, Vector2 to, std::int32_t steps);

  static void MouseMoveTo(Vector2 position);
  static void MousePress(std::int32_t button = 0);
  static void MousePress(std::int32_t button, Vector2 position);
  static void MouseRelease(std::int32_t button = 0);
  static void MouseRelease(std::int32_t button, Vector2 position);
  static void MouseHold(std::int32_t frames = 1);
  static void MouseDrag(Vector2 from, Vector2 to, std::int32_t steps, std::int32_t button = 0);

  // A one-frame press of a named button ("Submit" sends the UI's submit event).
  static void PressButton(std::string name);
  // A one-frame press of a key (its named button).
  static void PressKey(KeyCode key) { PressButton(std::string(KeyName(key))); }

  // Whether every queue is empty.
  static bool IsIdle();
  // Drops every queued action; what is down stays down.
  static void Clear();
};

}  // namespace Engine
