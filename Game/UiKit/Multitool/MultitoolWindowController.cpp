/*
 * Shows and hides window objects with their animator clips, falling back to plain activation when
 * a clip is absent. It holds no state: callers such as MultitoolToggle and Notification pass the
 * object each time. Both operations ask HasAnimation before playing.
 */
#include "Game/UiKit/Multitool/MultitoolWindowController.h"

#include <string>

#include "Platform/Engine/Debug.h"

namespace Multitool {

// Compares clip names, while Play is given a state name, so a window's state and clip must share
// the name.
bool MultitoolWindowController::HasAnimation(const Engine::Animator* animator, std::string_view name) {
  if (!animator) return false;
  const auto controller = animator->GetController();
  if (!controller) return false;
  for (const auto& clip : controller->AnimationClips()) {
    if (clip && clip->GetName() == name) return true;
  }
  return false;
}

void MultitoolWindowController::OpenWindow(Engine::GameObject* window) {
  if (!window) {
    Engine::Debug::LogError("OpenWindow: there is no window to open.");
    return;
  }
  // Comes before the clip check, so a window without an animator is still shown.
  window->SetActive(true);
  Engine::Animator* animator = window->GetComponent<Engine::Animator>();
  if (animator && HasAnimation(animator, "Appear")) {
    animator->Play("Appear", 0, 0.0f);
  } else {
    Engine::Debug::LogWarning("Animator not found or 'Appear' animation missing: " + window->GetName(), window->Handle());
  }
}

void MultitoolWindowController::CloseWindow(Engine::GameObject* window) {
  if (!window) {
    Engine::Debug::LogError("CloseWindow: there is no window to close.");
    return;
  }
  Engine::Animator* animator = window->GetComponent<Engine::Animator>();
  if (animator && HasAnimation(animator, "Disappear")) {
    // The object stays active here, since deactivating it now would cut the clip short.
    animator->Play("Disappear", 0, 0.0f);
  } else {
    Engine::Debug::LogWarning("Animator not found or 'Disappear' animation missing: " + window->GetName(), window->Handle());
    window->SetActive(false);
  }
}

}  // namespace Multitool
