#pragma once
// The level sequence of the "Game" scene: restores the player's place in it, builds each
// level from its template, computes the level's difficulty, announces the level and saves
// progress at every level start.
//
// Start: `LoadProgress` (the index from "CurrentLevelIndex", the upgrader's purchases); a
// level already active in the scene (an object with a `LevelBehaviour`) is taken as a test
// level: it gets its settings and its title, nothing is built, sent or saved. Otherwise
// `StartCurrentLevel`.
//
// `StartCurrentLevel` (also on `OnRestartLevel`): the level-start event for level number
// index + 1; the current level destroyed; template (index mod count) instantiated at its own
// placement at the scene root; its referee given `CalculatedSettings(index)`;
// `OnLevelLoaded(index + 1, levelName)`; `SaveProgress` ("CurrentLevelIndex", the
// purchases, one flush). `StartNextLevel` (on `OnNextLevelLoad`) first advances the index.
// The index never wraps: the templates loop, the difficulty keeps growing.
//
// `CalculatedSettings(i)` in floats: enemyHp = enemyHpScale + enemyHpScale x
// baseHpMultiplier x i (props alike); bullets, ricochets and damage from the loader; then
// the upgrader's bonuses.
//
// Damaged input: a stored index that is negative or above `MaxLevelIndex` is an error line
// and the sequence starts again at index 0; the index stops growing at `MaxLevelIndex`.
// An empty template list, a missing template or one without a `LevelBehaviour` is an error
// line and builds nothing (or no settings), instead of failing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Game/Game/EventSubscriptions.h"
#include "Game/Game/Level/LevelSettings.h"
#include "Game/Game/Upgrades/Upgrader.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Runtime/FieldList.h"

class LevelLoader : public Engine::ScriptBehaviour {
 public:
  static constexpr std::string_view CurrentLevelIndexKey = "CurrentLevelIndex";
  // Far beyond any real play; a larger stored index is damage.
  static constexpr std::int32_t MaxLevelIndex = 999999;

  // The test level found in the scene at start.
  Engine::Ref<Engine::GameObject> levelToTest;
  // The level templates in play order.
  std::vector<Engine::Ref<Engine::GameObject>> levelsTemplates;
  // Bullets per level before upgrades.
  std::int32_t bulletCount = 4;
  // Ricochets per bullet before upgrades.
  std::int32_t ricochetCount = 0;
  // Damage range (minimum, maximum) before upgrades.
  Engine::Vector2 bulletDamage{100.0f, 125.0f};
  // Health multipliers at index 0.
  float enemyHpScale = 1.0f;
  float breakableHpScale = 1.0f;
  // Growth of both health multipliers per level index, as a fraction of their scale.
  float baseHpMultiplier = 1.1f;
  // The scene's upgrade book.
  Engine::Ref<Upgrader> upgrader;

  void StartCurrentLevel();
  void StartNextLevel();
  LevelSettings CalculatedSettings(std::int32_t levelIndex) const;
  void LoadProgress();
  void SaveProgress();
  // Writes "CurrentLevelIndex" without flushing (the level end flushes it with the coins).
  static void WriteProgress(std::int32_t levelIndex);
  void DestroyCurrentLevel();
  void ShowLevelTitle(std::int32_t levelIndex, const std::string& levelName);

  // Deletes the game's own settings keys (level index, wallet, purchases) and nothing else
  // of the store, then flushes: the progress reset for the debug menu.
  static void ResetGameProgress();
  // Template position of a level index: index mod count, never negative.
  static std::size_t TemplateIndex(std::int32_t levelIndex, std::size_t templateCount);

  static void VisitFields(System::FieldList<LevelLoader>& f) {
    f.Public("levelToTest", &LevelLoader::levelToTest);
    f.Public("levelsTemplates", &LevelLoader::levelsTemplates);
    f.Public("bulletCount", &LevelLoader::bulletCount);
    f.Public("ricochetCount", &LevelLoader::ricochetCount);
    f.Public("bulletDamage", &LevelLoader::bulletDamage);
    f.Public("enemyHpScale", &LevelLoader::enemyHpScale);
    f.Public("breakableHpScale", &LevelLoader::breakableHpScale);
    f.Public("baseHpMultiplier", &LevelLoader::baseHpMultiplier);
    f.Public("upgrader", &LevelLoader::upgrader);
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Steps 2 to 6 of a level start: destroy, build, settings, title, save.
  void BuildCurrentLevel();

  EventSubscriptions subscriptions_;
};
