/*
 * Turns a saved level index into a running level. Two pieces of shared state in GameInstance carry
 * the work: currentLevelIndex, which LoadProgress restores and StartNextLevel advances, and
 * currentLevel, the object that BuildCurrentLevel replaces. Start, the restart event and the
 * next-level event all lead to BuildCurrentLevel, unless Start finds a level already in the scene.
 * LoadProgress has to run first, because both the template choice and the calculated settings
 * depend on what it restores.
 */
#include "Game/Game/LevelLoader/LevelLoader.h"

#include <algorithm>

#include "Game/Game/ActionManager.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/Money/MoneyManager.h"
#include "Game/Managers/GameAnalyticsManager.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Runtime/Format.h"

void LevelLoader::Awake() {
  subscriptions_.Add(ActionManager::OnNextLevelLoad, this, &LevelLoader::StartNextLevel);
  subscriptions_.Add(ActionManager::OnRestartLevel, this, &LevelLoader::StartCurrentLevel);
}

void LevelLoader::OnDestroy() { subscriptions_.RemoveAll(); }

void LevelLoader::Start() {
  // Comes before the branch because both paths use the restored index, and CalculatedSettings also
  // applies the restored purchases.
  LoadProgress();
  LevelBehaviour* testLevel = Engine::Object::FindObjectOfType<LevelBehaviour>();
  levelToTest = testLevel ? &testLevel->GetGameObject() : nullptr;
  if (!testLevel) {
    StartCurrentLevel();
    return;
  }
  GameInstance::currentLevel = levelToTest;
  // The test level is as hard as the stored index makes it, so the same scene plays differently
  // with different saved progress.
  testLevel->ApplySettings(CalculatedSettings(GameInstance::currentLevelIndex));
  ShowLevelTitle(GameInstance::currentLevelIndex, testLevel->levelName);
}

void LevelLoader::LoadProgress() {
  std::int32_t index = 0;
  if (Engine::PlayerPrefs::HasKey(CurrentLevelIndexKey)) {
    index = Engine::PlayerPrefs::GetInt(CurrentLevelIndexKey, 0);
    // The limits themselves are accepted: 999999 is kept, while 1000000 and -1 fall back to 0. The
    // rest of the class can then count on an index in this range.
    if (index < 0 || index > MaxLevelIndex) {
      Engine::Debug::LogError(System::Format(
          "LevelLoader: the stored level index {0} is outside 0 to {1}; the levels start again from the first.", index,
          MaxLevelIndex));
      index = 0;
    }
  }
  GameInstance::currentLevelIndex = index;
  // Purchases are loaded even when the index was rejected, so a damaged index does not cost the
  // player the upgrades.
  if (Upgrader* book = upgrader.Get()) book->LoadPurchasedUpgrades();
}

void LevelLoader::WriteProgress(std::int32_t levelIndex) { Engine::PlayerPrefs::SetInt(CurrentLevelIndexKey, levelIndex); }

void LevelLoader::SaveProgress() {
  WriteProgress(GameInstance::currentLevelIndex);
  if (Upgrader* book = upgrader.Get()) book->SavePurchasedUpgrades();
  // The flush comes last so that the index and the purchases reach the store together.
  Engine::PlayerPrefs::Save();
}

void LevelLoader::StartCurrentLevel() {
  GameAnalyticsManager::LogLevelStart(GameInstance::LevelNumber());
  BuildCurrentLevel();
}

void LevelLoader::StartNextLevel() {
  // The index moves before the event and the build, since both read it. At the maximum it stays
  // put, and the level with that same index is built again.
  if (GameInstance::currentLevelIndex < MaxLevelIndex) {
    GameInstance::currentLevelIndex += 1;
  } else {
    Engine::Debug::LogError(System::Format("LevelLoader: the level index stays at its maximum {0}.", MaxLevelIndex));
  }
  GameAnalyticsManager::LogLevelStart(GameInstance::LevelNumber());
  BuildCurrentLevel();
}

std::size_t LevelLoader::TemplateIndex(std::int32_t levelIndex, std::size_t templateCount) {
  if (templateCount == 0) return 0;
  // Signed 64-bit arithmetic keeps a negative index negative in the remainder; mixed with the
  // unsigned count it would turn into a huge positive number. With 3 templates, index 7 gives 1,
  // and index -1 gives a remainder of -1, which becomes 2.
  const auto count = static_cast<std::int64_t>(templateCount);
  const std::int64_t position = static_cast<std::int64_t>(levelIndex) % count;
  return static_cast<std::size_t>(position < 0 ? position + count : position);
}

void LevelLoader::BuildCurrentLevel() {
  // The old level goes before the template checks, so a build that stops at one of them leaves no
  // current level, announces nothing and saves nothing.
  DestroyCurrentLevel();
  const std::int32_t index = GameInstance::currentLevelIndex;
  if (levelsTemplates.empty()) {
    Engine::Debug::LogError("LevelLoader: there are no level templates; no level is built.");
    return;
  }
  const std::size_t position = TemplateIndex(index, levelsTemplates.size());
  Engine::GameObject* levelTemplate = levelsTemplates[position].Get();
  if (!levelTemplate) {
    Engine::Debug::LogError(System::Format("LevelLoader: the level template {0} is missing; no level is built.",
                                           static_cast<std::int32_t>(position)));
    return;
  }
  Engine::GameObject& level = Engine::Object::Instantiate(*levelTemplate);
  GameInstance::currentLevel = level;
  LevelBehaviour* referee = level.GetComponent<LevelBehaviour>();
  // The LevelBehaviour may sit on the template's root or on one of its children; the root is tried
  // first.
  if (!referee) referee = level.GetComponentInChildren<LevelBehaviour>(true);
  std::string name;
  if (referee) {
    referee->ApplySettings(CalculatedSettings(index));
    name = referee->levelName;
  } else {
    Engine::Debug::LogError(System::Format("LevelLoader: the level template '{0}' has no LevelBehaviour.",
                                           levelTemplate->GetName()));
  }
  // Reached without a LevelBehaviour too: the title then carries an empty name, and progress is
  // still saved.
  ShowLevelTitle(index, name);
  SaveProgress();
}

void LevelLoader::DestroyCurrentLevel() {
  if (Engine::GameObject* level = GameInstance::currentLevel.Get()) Engine::Object::Destroy(*level);
  // Cleared at once so that a build that stops early does not leave the old level as the current
  // one.
  GameInstance::currentLevel.Reset();
}

LevelSettings LevelLoader::CalculatedSettings(std::int32_t levelIndex) const {
  LevelSettings settings;
  const float index = static_cast<float>(levelIndex);
  // Growth is linear in the index. With the default scale 1.0 and multiplier 1.1, index 0 gives
  // 1.0, index 1 gives 2.1 and index 2 gives 3.2.
  settings.enemyHp = enemyHpScale + (enemyHpScale * baseHpMultiplier) * index;
  settings.breakableHp = breakableHpScale + (breakableHpScale * baseHpMultiplier) * index;
  settings.bulletCount = bulletCount;
  settings.bulletsRicochetCount = ricochetCount;
  settings.bulletDamage = bulletDamage;
  // Runs last because the upgrades work on the base values filled in above.
  if (const Upgrader* book = upgrader.Get()) book->ApplyUpgrades(settings);
  return settings;
}

void LevelLoader::ShowLevelTitle(std::int32_t levelIndex, const std::string& levelName) {
  if (ActionManager::OnLevelLoaded.HasHandlers()) ActionManager::OnLevelLoaded(GameInstance::LevelNumberOf(levelIndex), levelName);
}

void LevelLoader::ResetGameProgress() {
  const std::int32_t purchases = Engine::PlayerPrefs::GetInt(Upgrader::PurchasedUpgradesCountKey, 0);
  // The count must be read before its key is deleted, as it tells which purchase keys exist. It is
  // held between 0 and MaxStoredPurchases, so a damaged count can neither run the loop for very
  // long nor produce negative key numbers.
  const std::int32_t keys = purchases < 0 ? 0 : std::min(purchases, Upgrader::MaxStoredPurchases);
  for (std::int32_t i = 0; i < keys; ++i) Engine::PlayerPrefs::DeleteKey(Upgrader::PurchasedUpgradeKey(i));
  Engine::PlayerPrefs::DeleteKey(Upgrader::PurchasedUpgradesCountKey);
  Engine::PlayerPrefs::DeleteKey(CurrentLevelIndexKey);
  Engine::PlayerPrefs::DeleteKey(MoneyManager::MoneyKey);
  Engine::PlayerPrefs::Save();
}
