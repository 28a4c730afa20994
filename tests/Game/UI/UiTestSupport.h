#pragma once
// The HUD and screen tests' bench: a fresh engine and game statics (GameTest), the game's
// content registry, the sounds and analytics recorded, a main camera, a screen-space canvas
// and small builders. Game objects the HUD only reads (players, props, enemies, bullets) are
// made on inactive objects, so their own behaviour stays out of the way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Managers/AudioManager.h"
#include "Platform/Engine/Audio/AudioRecorder.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/UI/Canvas.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Engine/UI/Text.h"
#include "tests/Game/Shell/ShellTestSupport.h"

namespace UiTesting {

class UiTest : public ShellTesting::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Engine::GameObject& camera = Engine::GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddComponent<Engine::Camera>();
    canvas_ = &Engine::GameObject::Create("Canvas");
    canvas_->AddComponent<Engine::UI::Canvas>();
  }

  Engine::GameObject& Canvas() const { return *canvas_; }

  // An element of the canvas (or of `parent`), `size` large at its parent's centre.
  Engine::GameObject& Element(const std::string& name, Engine::GameObject* parent = nullptr,
                              Engine::Vector2 size = {200.0f, 100.0f}) const {
    Engine::GameObject& obj = Engine::GameObject::Create(name);
    obj.GetTransform().SetParent(parent ? &parent->GetTransform() : &canvas_->GetTransform(), false);
    Engine::UI::EnsureRectTransform(obj).SetSizeDelta(size);
    return obj;
  }

  Engine::UI::Text& Label(const std::string& name, Engine::GameObject* parent = nullptr) const {
    return Element(name, parent).AddComponent<Engine::UI::Text>();
  }

  // A component of type T on a new object that never wakes (inactive): a stand-in the HUD
  // only reads.
  template <class T>
  static T& Inert(const std::string& name, Engine::Vector3 position = {}) {
    Engine::GameObject& obj = Engine::GameObject::Create(name);
    obj.SetActive(false);
    obj.GetTransform().SetPosition(position);
    return obj.AddComponent<T>();
  }

  // A prefab (outside the scenes, never awake) with a text child, for templates.
  static Engine::GameObject& TemplateWithText(const std::string& name) {
    Engine::GameObject& prefab = Engine::GameObject::CreatePrefab(name);
    Engine::UI::EnsureRectTransform(prefab);
    Engine::GameObject& label = Engine::GameObject::CreatePrefab(name + "Label");
    label.GetTransform().SetParent(&prefab.GetTransform(), false);
    label.AddComponent<Engine::UI::Text>();
    return prefab;
  }

  // The sounds the screens play, with a manager past its first frame; the recording cleared.
  void ScreenSounds() {
    MakeManager(&MakeList({Sound("Ambiance"), Sound("Win"), Sound("Shoot")}));
    Engine::Player::RunFrames(1);
    Engine::AudioRecorder::Clear();
  }

  static std::size_t Played(const std::string& clip) {
    std::size_t count = 0;
    for (const std::string& played : Engine::AudioRecorder::PlayedClips()) count += played == clip ? 1 : 0;
    return count;
  }

  static void Frames(int n) { Engine::Player::RunFrames(n); }
  // Runs frames until `seconds` of game time have passed since now.
  static void RunFor(double seconds) { Engine::Player::RunFor(seconds); }

  static std::size_t LiveChildren(const Engine::Transform& t) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < t.ChildCount(); ++i) count += t.GetChild(i).GetGameObject().IsDestroyed() ? 0 : 1;
    return count;
  }

 private:
  Engine::GameObject* canvas_ = nullptr;
};

}  // namespace UiTesting
