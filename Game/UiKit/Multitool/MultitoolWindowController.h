#pragma once
// Opening and closing the kit's windows with their animator clips.
//
// - `OpenWindow(o)` activates o; when o's animator holds a clip named "Appear" it plays the
//   state "Appear" from its start, else it warns
//   "Animator not found or 'Appear' animation missing: <name>" (the window stays open).
// - `CloseWindow(o)`: with a "Disappear" clip it plays "Disappear" (the clip is expected to
//   deactivate the object at its end); else it warns
//   "Animator not found or 'Disappear' animation missing: <name>" and deactivates o at once.
// - `HasAnimation(animator, name)`: whether a clip of the animator's controller has exactly
//   that name (false without an animator or a controller).
// A missing window is an error line and nothing else.

#include <string_view>

#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/GameObject.h"

namespace Multitool {

class MultitoolWindowController {
 public:
  MultitoolWindowController() = delete;

  static void OpenWindow(Engine::GameObject* window);
  static void CloseWindow(Engine::GameObject* window);
  static bool HasAnimation(const Engine::Animator* animator, std::string_view name);
};

}  // namespace Multitool
