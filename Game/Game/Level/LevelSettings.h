#pragma once
// The difficulty record of one level, computed by the level loader and applied by the
// level's referee, which announces it with ActionManager::OnLevelSettingsUpdated.
//
// The record as the hub and the holders need it; the loader and the referee give it its
// values.

#include <cstdint>

#include "Platform/Engine/Vector2.h"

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
};
