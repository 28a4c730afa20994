// The play objects' sounds reach the game's audio manager: with the shipped sound list in
// the scene, shots, deaths, blasts and breaks play their clips.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Game/Level/Effects/GameSound.h"
#include "Game/Managers/AudioManager.h"
#include "Game/SoundSystem/SoundList.h"
#include "Platform/Engine/Audio/AudioRecorder.h"
#include "Platform/Engine/Resources.h"
#include "tests/Game/Combat/Character/PlayTestSupport.h"

namespace CombatTesting {
namespace {

// Checks that the play objects' sounds end as played clips, by putting an audio manager with the
// shipped sound list into the scene. The list is assigned to a prefab before it is instantiated,
// so the live manager has it from the start. The test then acts on each object directly and counts
// clip names in the recorder.
class GameSoundTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    AudioManager::Instance.Reset();
    Engine::AudioRecorder::Clear();
    auto* list = Engine::Resources::Load<SoundList>("Sounds/SoundList");
    // A fatal failure here also keeps the test body from running.
    ASSERT_NE(list, nullptr);
    Engine::GameObject& prefab = Engine::GameObject::CreatePrefab("AudioManager");
    prefab.AddComponent<AudioManager>().soundList = list;
    Engine::Object::Instantiate(prefab);
    MainCamera();
  }
  // Clears the static instance and the recorder, which would otherwise carry clips into the next
  // test's counts.
  void TearDown() override {
    PlayTest::TearDown();
    AudioManager::Instance.Reset();
    Engine::AudioRecorder::Clear();
  }

  static std::int32_t Played(const std::string& clip) {
    const auto clips = Engine::AudioRecorder::PlayedClips();
    return static_cast<std::int32_t>(std::count(clips.begin(), clips.end(), clip));
  }
};

TEST_F(GameSoundTest, ShotsDeathsBlastsAndBreaksPlayTheirClips) {
  PlayerController& player = SpawnPlayer();
  Enemy& enemy = SpawnEnemy({4.0f, 0.0f, 8.0f});
  auto* barrel = Prefab("Prefabs/Props/ExplosiveBarrel", {-4.0f, 0.5f, 8.0f}).GetComponent<Explosion>();
  auto* crate = Prefab("Prefabs/Props/Crate", {8.0f, 0.5f, 8.0f}).GetComponent<Breakable>();
  Frames(1);
  Settings(1.0f, 1.0f, 3, 0);

  player.Shoot();
  enemy.TakeDamage(500.0f, Engine::Vector3::Zero());
  barrel->Explode(nullptr);
  crate->TakeDamage(10.0f, Engine::Vector3::Zero());
  crate->TakeDamage(500.0f, Engine::Vector3::Zero());
  // No frame runs after the actions, so each clip must be recorded within the call that causes it.
  EXPECT_EQ(Played("shoot"), 1);
  EXPECT_EQ(Played("die"), 1);
  EXPECT_EQ(Played("explode"), 1);
  EXPECT_EQ(Played("wood_hit"), 1);
  EXPECT_EQ(Played("break"), 1);
}

}  // namespace
}  // namespace CombatTesting
