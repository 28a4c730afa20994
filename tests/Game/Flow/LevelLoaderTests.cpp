// The level loader: the restored index, the template sequence that loops while the index
// grows, the settings by index and purchases, the saved progress, the test level found in the
// scene, and damaged or missing content.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Game/Game/GameInstance.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/LevelLoader/LevelLoader.h"
#include "Game/Game/Money/MoneyManager.h"
#include "Game/Game/Upgrades/Upgrader.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "tests/Game/Flow/FlowTestSupport.h"

namespace FlowTesting {
namespace {

using Kind = GameAnalyticsSDK::GameAnalyticsEvent::Kind;

// Runs the level loader over small prefabs and checks which level it builds, what it announces and
// what it stores. A test prepares the saved index, templates and listeners first, because the
// first Tick starts the loader and builds the initial level. After that the hub events
// OnNextLevelLoad and OnRestartLevel move it on. Results are read from GameInstance, the recorded
// titles, the analytics and PlayerPrefs, where SimulateRestart separates what was flushed from
// what was merely set.
class LevelLoaderTest : public FlowTest {
 protected:
  // `count` templates "T0".."Tn" held outside the scene, each with a referee named "Level n".
  std::vector<Engine::GameObject*> MakeTemplates(int count) {
    std::vector<Engine::GameObject*> made;
    for (int i = 0; i < count; ++i) {
      // Templates must stay out of the scene, since the loader adopts a level it finds there
      // instead of building one.
      Engine::GameObject& prefab = Engine::GameObject::CreatePrefab("T" + std::to_string(i));
      prefab.AddComponent<LevelBehaviour>().levelName = "Level " + std::to_string(i);
      made.push_back(&prefab);
    }
    return made;
  }

  // Fills the loader after AddComponent, so callers must not Tick before this returns. A null
  // upgrader leaves the loader's own field as it was.
  LevelLoader& MakeLoader(const std::vector<Engine::GameObject*>& templates, Upgrader* upgrader = nullptr) {
    LevelLoader& loader = Engine::GameObject::Create("LevelLoader").AddComponent<LevelLoader>();
    for (Engine::GameObject* t : templates) loader.levelsTemplates.emplace_back(t);
    if (upgrader) loader.upgrader = upgrader;
    return loader;
  }

  // The OnLevelLoaded announcements heard from now on.
  std::vector<std::pair<std::int32_t, std::string>>& ListenToTitles() {
    // The handler writes into the fixture's member, not a local, so the list stays valid for as
    // long as the test object does. A second call would record each title twice.
    ActionManager::OnLevelLoaded.Add([this](std::int32_t n, const std::string& name) { titles.emplace_back(n, name); });
    return titles;
  }

  static std::string CurrentLevelName() {
    Engine::GameObject* level = GameInstance::currentLevel.Get();
    return level ? level->GetName() : std::string("<none>");
  }

  std::vector<std::pair<std::int32_t, std::string>> titles;
};

// Five starts over three templates: index 3 wraps to T0 and index 4 to T1, while the announced
// number keeps growing as index + 1.
TEST_F(LevelLoaderTest, TemplatesLoopWhileTheIndexGrowsAndEveryStartIsSaved) {
  const auto templates = MakeTemplates(3);
  MakeLoader(templates);
  ListenToTitles();
  Engine::Player::Tick();

  std::vector<std::string> built = {CurrentLevelName()};
  for (int i = 0; i < 4; ++i) {
    // The name is read before the Tick because the new level is built during the event itself. The
    // Tick then finishes the frame, so the replaced level is gone before the next round.
    ActionManager::OnNextLevelLoad();
    built.push_back(CurrentLevelName());
    Engine::Player::Tick();
  }
  EXPECT_EQ(built, (std::vector<std::string>{"T0(Clone)", "T1(Clone)", "T2(Clone)", "T0(Clone)", "T1(Clone)"}));
  const std::vector<std::pair<std::int32_t, std::string>> expectedTitles = {
      {1, "Level 0"}, {2, "Level 1"}, {3, "Level 2"}, {4, "Level 0"}, {5, "Level 1"}};
  EXPECT_EQ(titles, expectedTitles);
  EXPECT_EQ(SentIds(Kind::Progression),
            (std::vector<std::string>{"Start:New_Input:Level_1:Level_Progress", "Start:New_Input:Level_2:Level_Progress",
                                      "Start:New_Input:Level_3:Level_Progress", "Start:New_Input:Level_4:Level_Progress",
                                      "Start:New_Input:Level_5:Level_Progress"}));
  // One level at a time: the previous one went at the end of its frame.
  EXPECT_EQ(Engine::Object::FindObjectsOfType<LevelBehaviour>().size(), 1u);
  // The index reached the disk with each start.
  SimulateRestart();
  // The fifth start has index 4. The default of -1 would show a missing key, which a default of 0
  // could hide.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("CurrentLevelIndex", -1), 4);
}

TEST_F(LevelLoaderTest, RestartRebuildsTheSameLevelWithTheSameSettingsAndReportsItAgain) {
  const auto templates = MakeTemplates(2);
  // The index in memory differs from the stored 3 on purpose: the stored one must win, giving
  // template 3 % 2 = 1 and level number 4.
  GameInstance::currentLevelIndex = 0;
  Engine::PlayerPrefs::SetInt("CurrentLevelIndex", 3);
  MakeLoader(templates);
  std::vector<LevelSettings> applied;
  // Keeps a copy of the settings from each build, so the first set can still be compared after the
  // restart has produced the second.
  ActionManager::OnLevelSettingsUpdated.Add([&](const LevelSettings& s) { applied.push_back(s); });
  Engine::Player::Tick();
  const std::string first = CurrentLevelName();
  ActionManager::OnRestartLevel();
  Engine::Player::Tick();
  EXPECT_EQ(first, "T1(Clone)");
  EXPECT_EQ(CurrentLevelName(), "T1(Clone)");
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(applied[0], applied[1]);
  EXPECT_EQ(SentIds(Kind::Progression),
            (std::vector<std::string>{"Start:New_Input:Level_4:Level_Progress", "Start:New_Input:Level_4:Level_Progress"}));
}

// An index and the health expected for enemies and breakables alike, with the loader's default
// scales.
struct SettingsCase {
  std::int32_t index;
  float hp;
};

class SettingsByIndexTest : public LevelLoaderTest, public ::testing::WithParamInterface<SettingsCase> {};

// Calls CalculatedSettings directly, with no templates, upgrader or Tick, so the result rests on
// the index and the loader's defaults. The expected health is 1 + 1.1 * index: index 9 gives 1 +
// 9.9 = 10.9.
TEST_P(SettingsByIndexTest, HealthGrowsLinearlyWithTheIndexAndTheRestComesFromTheLoader) {
  LevelLoader& loader = MakeLoader({});
  const LevelSettings s = loader.CalculatedSettings(GetParam().index);
  EXPECT_FLOAT_EQ(s.enemyHp, GetParam().hp);
  EXPECT_FLOAT_EQ(s.breakableHp, GetParam().hp);
  EXPECT_EQ(s.bulletCount, 4);
  EXPECT_EQ(s.bulletsRicochetCount, 0);
  EXPECT_EQ(s.bulletDamage, (Engine::Vector2{100.0f, 125.0f}));
}

INSTANTIATE_TEST_SUITE_P(Defaults, SettingsByIndexTest,
                         ::testing::Values(SettingsCase{0, 1.0f}, SettingsCase{1, 2.1f}, SettingsCase{9, 10.9f},
                                           SettingsCase{57, 63.7f}),
                         [](const ::testing::TestParamInfo<SettingsCase>& p) { return "Index" + std::to_string(p.param.index); });

// Health follows scale * (1 + index * baseHpMultiplier). At index 10 with 0.1 the factor is 2, so
// 2.0 becomes 4.0 and 0.5 becomes 1.0; a fixed amount added per level would not double both.
TEST_F(LevelLoaderTest, ScalesOfTheirOwnGrowAsAFractionOfThemselves) {
  LevelLoader& loader = MakeLoader({});
  loader.enemyHpScale = 2.0f;
  loader.breakableHpScale = 0.5f;
  loader.baseHpMultiplier = 0.1f;
  const LevelSettings s = loader.CalculatedSettings(10);
  EXPECT_FLOAT_EQ(s.enemyHp, 4.0f);
  EXPECT_FLOAT_EQ(s.breakableHp, 1.0f);
}

// One state of the saved index and its outcome; the name becomes the suffix of the test's name.
struct StoredIndexCase {
  const char* name;
  // Empty means that the key is not written at all, which is a first run and not an error.
  std::optional<std::int32_t> stored;
  std::int32_t index;
  // True when the stored value is rejected, which must log exactly one error.
  bool error;
};

class StoredIndexTest : public LevelLoaderTest, public ::testing::WithParamInterface<StoredIndexCase> {};

// A stored 7 is kept: it announces level 8 and builds template 7 % 3 = 1. Values below zero or
// above MaxLevelIndex fall back to index 0 and still build a playable level.
TEST_P(StoredIndexTest, TheStoredIndexIsRestoredAndDamageStartsOverCleanly) {
  const StoredIndexCase& c = GetParam();
  if (c.stored) Engine::PlayerPrefs::SetInt("CurrentLevelIndex", *c.stored);
  const auto templates = MakeTemplates(3);
  MakeLoader(templates);
  ListenToTitles();
  Engine::Player::Tick();
  EXPECT_EQ(GameInstance::currentLevelIndex, c.index);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0].first, c.index + 1);
  EXPECT_EQ(CurrentLevelName(), "T" + std::to_string(c.index % 3) + "(Clone)");
  EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), c.error ? 1u : 0u);
  // The index in use is written back at the start, so a damaged value is replaced in the store and
  // an absent one is created.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("CurrentLevelIndex", -1), c.index);
}

// MaxLevelIndex and MaxLevelIndex + 1 fix the limit from both sides: the maximum itself is still
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredIndexTest,
    ::testing::Values(StoredIndexCase{"Absent", std::nullopt, 0, false}, StoredIndexCase{"Saved", 7, 7, false},
                      StoredIndexCase{"Largest", LevelLoader::MaxLevelIndex, LevelLoader::MaxLevelIndex, false},
                      StoredIndexCase{"Negative", -5, 0, true},
                      StoredIndexCase{"Huge", std::numeric_limits<std::int32_t>::max(), 0, true},
                      StoredIndexCase{"JustBeyond", LevelLoader::MaxLevelIndex + 1, 0, true}),
    [](const ::testing::TestParamInfo<StoredIndexCase>& p) { return std::string(p.param.name); });

// Asking for the next level at the limit keeps the index and logs an error, so the stored value
// stays within the range that the next run accepts.
TEST_F(LevelLoaderTest, TheIndexStopsGrowingAtItsMaximum) {
  Engine::PlayerPrefs::SetInt("CurrentLevelIndex", LevelLoader::MaxLevelIndex);
  MakeLoader(MakeTemplates(2));
  Engine::Player::Tick();
  ActionManager::OnNextLevelLoad();
  EXPECT_EQ(GameInstance::currentLevelIndex, LevelLoader::MaxLevelIndex);
  EXPECT_FALSE(log.Messages(Engine::LogType::Error).empty());
}

// An adopted level takes its number and settings from the saved index but its name from its own
// referee: index 1 gives number 2 and health 1 + 1.1 = 2.1. No progression event is sent for it.
TEST_F(LevelLoaderTest, ALevelFoundInTheSceneIsUsedAsItIs) {
  Engine::PlayerPrefs::SetInt("CurrentLevelIndex", 1);
  Engine::PlayerPrefs::Save();
  Engine::GameObject& testLevel = Engine::GameObject::Create("Sandbox");
  LevelBehaviour& referee = testLevel.AddComponent<LevelBehaviour>();
  referee.levelName = "Sandbox";
  const auto templates = MakeTemplates(3);
  MakeLoader(templates);
  ListenToTitles();
  Engine::Player::Tick();

  EXPECT_EQ(GameInstance::currentLevel.Get(), &testLevel);
  ASSERT_TRUE(referee.levelSettings.has_value());
  EXPECT_FLOAT_EQ(referee.levelSettings->enemyHp, 2.1f);
  EXPECT_EQ(titles, (std::vector<std::pair<std::int32_t, std::string>>{{2, "Sandbox"}}));
  EXPECT_TRUE(Sent(Kind::Progression).empty());
  EXPECT_EQ(Engine::Object::FindObjectsOfType<LevelBehaviour>().size(), 1u);

  // Moving on leaves the sandbox for the normal sequence: index 1 becomes 2, so T2 is built and
  // reported as level 3.
  ActionManager::OnNextLevelLoad();
  Engine::Player::Tick();
  EXPECT_EQ(CurrentLevelName(), "T2(Clone)");
  // Checked after the Tick, which completes the removal of the old level.
  EXPECT_FALSE(Engine::GameObject::Find("Sandbox"));
  EXPECT_EQ(SentIds(Kind::Progression), std::vector<std::string>{"Start:New_Input:Level_3:Level_Progress"});
}

// Goes through three kinds of bad content with one loader: an empty list, a template without a
// referee and an empty reference.
TEST_F(LevelLoaderTest, MissingContentIsReportedAndBuildsNothing) {
  LevelLoader& loader = MakeLoader({});
  Engine::Player::Tick();
  EXPECT_FALSE(GameInstance::currentLevel);
  EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 1u);

  Engine::GameObject& bare = Engine::GameObject::CreatePrefab("Bare");
  // Replaces the list after the loader has started; the next load event reads the new one.
  loader.levelsTemplates = {Engine::Ref<Engine::GameObject>(bare), Engine::Ref<Engine::GameObject>()};
  ListenToTitles();
  ActionManager::OnRestartLevel();  // index 0: a template without a referee
  EXPECT_EQ(CurrentLevelName(), "Bare(Clone)");
  // With no referee to supply a name, the title is announced with an empty string, and the number
  // is still index + 1.
  EXPECT_EQ(titles, (std::vector<std::pair<std::int32_t, std::string>>{{1, ""}}));
  ActionManager::OnNextLevelLoad();  // index 1: a template that is gone
  EXPECT_FALSE(GameInstance::currentLevel);
  // The total includes the error from the empty list; the two later loads add two more.
  EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 3u);
}

// The purchases are stored as a count plus numbered keys, so the reset has to remove each numbered
// key as well as the count. It is called without a loader in the scene.
TEST_F(LevelLoaderTest, TheProgressResetDeletesOnlyTheGamesKeys) {
  Engine::PlayerPrefs::SetInt("CurrentLevelIndex", 12);
  Engine::PlayerPrefs::SetInt("money", 340);
  Engine::PlayerPrefs::SetInt("PurchasedUpgradesCount", 2);
  Engine::PlayerPrefs::SetString("PurchasedUpgrade_0", "Damage");
  Engine::PlayerPrefs::SetString("PurchasedUpgrade_1", "Damage");
  Engine::PlayerPrefs::SetString("Core_PatchedConfigHash", "abc");
  Engine::PlayerPrefs::SetInt("ConsentGiven", 1);
  LevelLoader::ResetGameProgress();
  // Reopens the store from disk, so the deletions count only if the reset flushed them. The two
  // foreign keys were set without a Save here, so their survival depends on that flush too.
  SimulateRestart();
  for (const char* key : {"CurrentLevelIndex", "money", "PurchasedUpgradesCount", "PurchasedUpgrade_0", "PurchasedUpgrade_1"}) {
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(key)) << key;
  }
  EXPECT_EQ(Engine::PlayerPrefs::GetString("Core_PatchedConfigHash"), "abc");
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("ConsentGiven"), 1);
}

}  // namespace
}  // namespace FlowTesting
