#pragma once
// A level built in code for the referee's tests: a root with the referee, an enemies parent
// whose children carry enemies (on inactive objects, so only the referee acts on them), and
// a player and bullets the test hands to the referee through the hub.

#include <vector>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Transform.h"

namespace FlowTesting {

struct LevelRig {
  Engine::GameObject* root = nullptr;
  LevelBehaviour* referee = nullptr;
  std::vector<Enemy*> enemies;
  PlayerController* player = nullptr;

  static LevelRig Make(const std::vector<EnemyState>& states) {
    LevelRig rig;
    rig.root = &Engine::GameObject::Create("Level");
    rig.referee = &rig.root->AddComponent<LevelBehaviour>();
    rig.referee->levelName = "Test Yard";
    Engine::GameObject& parent = Engine::GameObject::Create("Enemies");
    parent.GetTransform().SetParent(&rig.root->GetTransform());
    rig.referee->enemiesParent = &parent.GetTransform();
    for (EnemyState state : states) {
      Engine::GameObject& body = Engine::GameObject::Create("Enemy");
      body.SetActive(false);
      body.GetTransform().SetParent(&parent.GetTransform());
      Enemy& enemy = body.AddComponent<Enemy>();
      enemy.state = state;
      rig.enemies.push_back(&enemy);
    }
    Engine::GameObject& hero = Engine::GameObject::Create("Player");
    hero.SetActive(false);
    hero.GetTransform().SetParent(&rig.root->GetTransform());
    rig.player = &hero.AddComponent<PlayerController>();
    return rig;
  }

  // The player announces itself as after the level's settings.
  void InitiatePlayer(std::int32_t bullets) const {
    player->bulletCount = bullets;
    ActionManager::OnPlayerInitiated(player);
  }

  void Kill(std::size_t index) const {
    enemies[index]->state = EnemyState::dead;
    ActionManager::OnEnemyDie(enemies[index]);
  }

  static BulletController& MakeBullet(BulletType type) {
    Engine::GameObject& body = Engine::GameObject::Create("Bullet");
    body.SetActive(false);
    BulletController& bullet = body.AddComponent<BulletController>();
    bullet.bulletType = type;
    return bullet;
  }
};

}  // namespace FlowTesting
