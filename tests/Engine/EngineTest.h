#pragma once
// A fresh engine per test, and a probe component that writes its callbacks to a journal
// ("Name.Callback") and runs scripted actions keyed the same way.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Time.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Testing {

class Probe : public Engine::ScriptBehaviour {
 public:
  // What every probe wrote, in order.
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  // Actions run after the callback of that key is written ("A.Update").
  static std::map<std::string, std::function<void(Probe&)>>& Actions() {
    static std::map<std::string, std::function<void(Probe&)>> actions;
    return actions;
  }
  static void On(const std::string& key, std::function<void(Probe&)> action) { Actions()[key] = std::move(action); }

  // The journal entries of one callback kind ("Update"), as "Name" only.
  static std::vector<std::string> Calls(const std::string& callback) {
    std::vector<std::string> names;
    const std::string suffix = "." + callback;
    for (const auto& entry : Journal()) {
      if (entry.size() > suffix.size() && entry.ends_with(suffix)) names.push_back(entry.substr(0, entry.size() - suffix.size()));
    }
    return names;
  }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const std::string& callback) {
    const std::string key = GetName() + "." + callback;
    Journal().push_back(key);
    auto it = Actions().find(key);
    if (it != Actions().end()) {
      auto action = it->second;  // the action may replace itself
      action(*this);
    }
  }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Player::Reset();
    Probe::Journal().clear();
    Probe::Actions().clear();
  }
  void TearDown() override {
    Engine::Player::Reset();
    Probe::Journal().clear();
    Probe::Actions().clear();
  }

  // A new active object carrying a probe.
  static Probe& MakeProbe(const std::string& name) { return Engine::GameObject::Create(name).AddComponent<Probe>(); }
  static std::vector<std::string>& Journal() { return Probe::Journal(); }
  // The journal written by the next frame.
  static std::vector<std::string> Frame() {
    Journal().clear();
    Engine::Player::Tick();
    return Journal();
  }

  LogCapture log;
};

using Lines = std::vector<std::string>;

}  // namespace Velmarin::Testing
