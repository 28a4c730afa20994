#pragma once
// Builders for the widget-kit tests: a screen-space canvas, controls with rectangles and
// animators, windows with or without their "Appear"/"Disappear" clips, and a manager for
// the kit's sounds.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Animation/AnimatorController.h"
#include "Platform/Engine/Animation/AnimatorControllerData.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/UI/Canvas.h"
#include "Platform/Engine/UI/EventData.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "tests/Game/Shell/ShellTestSupport.h"

namespace ShellTesting {

class WidgetTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    canvas_ = &Engine::GameObject::Create("Canvas");
    canvas_->AddComponent<Engine::UI::Canvas>();
  }

  // A controller whose states and triggers the kit uses; with `windowClips`, "Appear" and a
  // "Disappear" that deactivates its object at its end (0.25 s).
  static std::shared_ptr<Engine::AnimatorController> Controller(bool windowClips, bool controlStates = true) {
    Engine::AnimatorControllerData data;
    data.name = "Widget";
    data.states.push_back({.name = "Idle"});
    if (controlStates) {
      for (const char* state : {"Pressed", "Accepted", "Canceled"}) data.states.push_back({.name = state});
    }
    for (const char* trigger : {"Close", "On", "Off", "OnIdle", "OffIdle", "Pressed"}) {
      data.parameters.push_back({.name = trigger, .type = Engine::AnimatorControllerParameterType::Trigger});
    }
    if (windowClips) {
      data.clips.push_back({.name = "Appear", .length = 0.5f});
      data.clips.push_back({.name = "Disappear", .length = 0.25f, .activeKeys = {{.time = 0.25f, .active = false}}});
      data.states.push_back({.name = "Appear", .clip = "Appear"});
      data.states.push_back({.name = "Disappear", .clip = "Disappear"});
    }
    return Engine::AnimatorController::FromData(data);
  }

  // An element of the canvas, 200 x 100 at the screen's centre (540, 960).
  Engine::GameObject& Element(const std::string& name, Engine::GameObject* parent = nullptr) {
    Engine::GameObject& obj = Engine::GameObject::Create(name);
    obj.GetTransform().SetParent(parent ? &parent->GetTransform() : &canvas_->GetTransform(), false);
    Engine::UI::RectTransform& rect = Engine::UI::EnsureRectTransform(obj);
    rect.SetSizeDelta({200.0f, 100.0f});
    return obj;
  }

  Engine::Animator& AnimatorOn(Engine::GameObject& obj, bool windowClips, bool controlStates = true) {
    Engine::Animator& animator = obj.AddComponent<Engine::Animator>();
    animator.SetController(Controller(windowClips, controlStates));
    return animator;
  }

  // The kit's sounds, with a manager past its first frame; the recording cleared.
  void KitSounds() {
    MakeManager(&MakeList({Sound("Ambiance"), Sound("Trigger"), Sound("ButtonDown"), Sound("ButtonUp")}));
    Engine::Player::RunFrames(1);
    Engine::AudioRecorder::Clear();
  }

  static Engine::UI::PointerEventData PointerAt(Engine::Vector2 position) {
    Engine::UI::PointerEventData data;
    data.position = position;
    data.pressPosition = position;
    return data;
  }
  static constexpr Engine::Vector2 Inside{540.0f, 960.0f};
  static constexpr Engine::Vector2 Outside{20.0f, 20.0f};

  static std::string LastState(const Engine::Animator& animator) {
    return animator.StateHistory().empty() ? std::string() : animator.StateHistory().back().state;
  }

  Engine::GameObject* canvas_ = nullptr;
};

}  // namespace ShellTesting
