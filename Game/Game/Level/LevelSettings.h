#pragma once
// The difficulty record of one level, computed by the level loader (LevelLoader::
// CalculatedSettings: health growing with the level index, then the purchased upgrades) and
// applied by the level's referee, which announces it with ActionManager::OnLevelSettingsUpdated.
// The player, the enemies and the props scale themselves from it.

#include <cstdint>

#include "Platform/Engine/Vector2.h"
#include "Platform/Runtime/FieldList.h"

struct LevelSettings {
  // Multiplier of enemy health for this level.
  float enemyHp = 0.0f;
  // Multiplier of prop health for this level.
  float breakableHp = 0.0f;
  // Bullets the player starts with.
  std::int32_t bulletCount = 0;
  // Ricochets a player bullet may make.
  std::int32_t bulletsRicochetCount = 0;
  // Damage range of a player bullet: minimum in x, maximum in y.
  Engine::Vector2 bulletDamage;

  bool operator==(const LevelSettings&) const = default;

  static void VisitFields(System::FieldList<LevelSettings>& f) {
    f.Public("enemyHp", &LevelSettings::enemyHp);
    f.Public("breakableHp", &LevelSettings::breakableHp);
    f.Public("bulletCount", &LevelSettings::bulletCount);
    f.Public("bulletsRicochetCount", &LevelSettings::bulletsRicochetCount);
    f.Public("bulletDamage", &LevelSettings::bulletDamage);
  }
};
