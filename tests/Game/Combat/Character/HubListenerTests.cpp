// Every play object leaves the event hub with exactly the handlers it added: a level's
// worth of characters, enemies and props made and destroyed leaves no listener behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Game/Level/Character/JoystickView.h"
#include "Platform/Engine/Object.h"
#include "tests/Game/Combat/Character/PlayTestSupport.h"

namespace CombatTesting {
namespace {

class HubListenerTest : public PlayTest {};

TEST_F(HubListenerTest, DestroyedPlayObjectsLeaveNoHandlersOnTheHub) {
  MainCamera();
  const std::size_t before = ActionManager::HandlerCount();
  std::vector<Engine::Ref<Engine::GameObject>> made;
  for (int round = 0; round < 3; ++round) {
    for (const std::string path :
         {"Prefabs/Character/Player", "Prefabs/Character/JoystickView", "Prefabs/Character/ShootTutorial",
          "Prefabs/Enemies/Enemy", "Prefabs/Enemies/Enemy", "Prefabs/Props/Crate", "Prefabs/Props/AmmoCrate",
          "Prefabs/Props/ExplosiveBarrel", "Prefabs/Props/Bottle", "Prefabs/Effects/SlowmoController"}) {
      made.emplace_back(&Prefab(path, {static_cast<float>(made.size()) * 3.0f, 0.0f, 4.0f}));
    }
    Frames(2);
    EXPECT_GT(ActionManager::HandlerCount(), before);
    // The level's life: the enemies die, the props break, then the level goes.
    for (auto* enemy : Engine::Object::FindObjectsOfType<Enemy>()) enemy->TakeDamage(1000.0f, Engine::Vector3::Zero());
    for (auto* prop : Engine::Object::FindObjectsOfType<Breakable>()) prop->TakeDamage(1000.0f, Engine::Vector3::Zero());
    Frames(1);
    for (const auto& obj : made) Engine::Object::Destroy(obj.Get());
    made.clear();
    Frames(1);
    EXPECT_EQ(ActionManager::HandlerCount(), before) << "round " << round;
  }
}

}  // namespace
}  // namespace CombatTesting
