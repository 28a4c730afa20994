/*
 * Links two events to one strike: the level start supplies the level whose enemies can be hit, and
 * the break of the prop on this same object sets the strike off. A break before the level is known
 * does nothing.
 */
#include "Game/Game/Level/LevelObjects/LightningBox.h"

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Transform.h"

void LightningBox::Awake() {
  subscriptions_.Add(ActionManager::OnBreakableBreak, this, &LightningBox::OnBreakableBreak);
  subscriptions_.Add(ActionManager::OnLevelStarted, this, &LightningBox::OnLevelStarted);
}

void LightningBox::OnDestroy() {
  subscriptions_.RemoveAll();
}

void LightningBox::OnLevelStarted(LevelBehaviour* level) {
  levelBehaviour = level;
  Engine::Debug::Log("Level started:" + (level != nullptr ? level->levelName : std::string()));
}

void LightningBox::OnBreakableBreak(Breakable* breakable) {
  // The event names the prop that broke, so it is compared with the one on this object. The null
  // test is needed because a box without a Breakable would otherwise match a null event.
  if (breakable == nullptr || breakable != GetGameObject().GetComponent<Breakable>()) return;
  DamageRandomEnemy();
}

void LightningBox::DamageRandomEnemy() {
  LevelBehaviour* level = levelBehaviour.Get();
  if (level == nullptr || level->enemies.empty()) return;
  const auto count = static_cast<std::int32_t>(level->enemies.size());
  // The list is not empty here, and with 5 entries the index runs from 0 to 4. The Ref is copied,
  // so it doesn't depend on the list staying unchanged during the damage call.
  const Engine::Ref<Enemy> picked = level->enemies[static_cast<std::size_t>(Engine::Random::Range(0, count))];
  // An entry whose enemy is gone strikes nothing.
  if (!picked) return;
  targetEnemy = picked;
  const Engine::Vector2 range = level->GetPlayerDamage();
  const float roll = Engine::Random::Range(range.x, range.y);
  // A roll of 2.5 deals 10.
  picked->TakeDamage(roll * DamageFactor, Engine::Vector3::Zero());
  if (Engine::GameObject* bolt = lightningTemplate.Get()) {
    Engine::Object::Instantiate(*bolt, picked->GetTransform().Position(), Engine::Quaternion::Identity());
  }
  Engine::Debug::Log("DamageRandomEnemy");
}
