#pragma once
// Shared by the sound, widget-kit and app-shell tests: a fresh engine and game statics, the
// content registry of the engine and the game, the recordings cleared, and small builders.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/GameModule.h"
#include "Game/Managers/AudioManager.h"
#include "Game/SoundSystem/SoundList.h"
#include "Game/UiKit/Multitool/NotificationManager.h"
#include "Platform/Engine/Audio/AudioClip.h"
#include "Platform/Engine/Audio/AudioRecorder.h"
#include "Platform/Engine/Content.h"
#include "Platform/Engine/EngineTypes.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "Platform/Sdks/GameAnalytics/GameAnalytics.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSimulation.h"
#include "tests/Game/GameTest.h"

namespace ShellTesting {

class ShellTest : public GameTesting::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    UseGameContent();
    Engine::AudioRecorder::Clear();
    AudioManager::Instance.Reset();
    Multitool::NotificationManager::Instance.Reset();
    GameTesting::ResetGameAnalytics();
  }
  void TearDown() override {
    Engine::Resources::UnregisterAll();
    GameAnalyticsSDK::GameAnalyticsSimulation::Reset();
    AudioManager::Instance.Reset();
    Multitool::NotificationManager::Instance.Reset();
    GameTest::TearDown();
    Engine::AudioRecorder::Clear();
  }

  static SoundClip Sound(std::string key, float volume = 1.0f, float pitch = 1.0f, float volumeSpread = 0.0f,
                         float pitchSpread = 0.0f, float length = 1.0f) {
    SoundClip clip;
    clip.audioClip = Engine::AudioClip::Create(key + ".wav", length);
    clip.key = std::move(key);
    clip.volume = volume;
    clip.pitch = pitch;
    clip.volumeSpread = volumeSpread;
    clip.pitchSpread = pitchSpread;
    return clip;
  }

  // A sound list held outside the scenes, as the asset is.
  static SoundList& MakeList(std::vector<SoundClip> clips) {
    SoundList& list = Engine::GameObject::CreatePrefab("SoundList").AddComponent<SoundList>();
    list.soundClips = std::move(clips);
    return list;
  }

  // A manager object in the active scene; it wakes with its list in place.
  static AudioManager& MakeManager(SoundList* list, const std::string& name = "AudioManager") {
    Engine::GameObject& prefab = Engine::GameObject::CreatePrefab(name);
    prefab.AddComponent<AudioManager>().soundList = list;
    Engine::GameObject& made = Engine::Object::Instantiate(prefab);
    made.SetName(name);
    return *made.GetComponent<AudioManager>();
  }
};

}  // namespace ShellTesting
