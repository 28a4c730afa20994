// The shipped level templates: the loader lists them in play order, each loads without a
// content error and is playable (a referee, a character, an exit, enemies, closed bounds),
// and together they use every mechanic of the game.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/Enemy/LevelNavmeshSurface.h"
#include "Game/Game/Level/Enemy/MovingEnemy.h"
#include "Game/Game/Level/ExitPoint/ExitPoint.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/Level/LevelObjects/AmmoBox.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Game/Game/Level/LevelObjects/BulletMultiplier.h"
#include "Game/Game/Level/LevelObjects/DoorBehaviour.h"
#include "Game/Game/Level/LevelObjects/Explosion.h"
#include "Game/Game/Level/LevelObjects/GlassDestroyBehaviour.h"
#include "Game/Game/Level/LevelObjects/LightningBox.h"
#include "Game/Game/Level/LevelObjects/WallAsset.h"
#include "Game/Game/Level/LevelObjects/WeightBehaviour.h"
#include "Game/Game/LevelLoader/LevelLoader.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/Transform.h"
#include "Game/Game/Level/PaletteChanger/PaletteChanger.h"
#include "Game/Game/Money/MoneyAdder.h"
#include "Game/Tools/LevelDebugMoneyCounter.h"
#include "tests/Game/Levels/LevelsTestSupport.h"

namespace LevelsTesting {
namespace {

using Engine::GameObject;

// Walks the child transforms depth first and counts the root itself too: a tagged root with two
// tagged children gives 3. Active state is not looked at.
std::size_t TaggedBelow(const GameObject& root, const std::string& tag) {
  std::size_t count = root.GetTag() == tag ? 1 : 0;
  const Engine::Transform& t = root.GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) count += TaggedBelow(t.GetChild(i).GetGameObject(), tag);
  return count;
}

class ShippedLevelsTest : public LevelsTest {
 protected:
  // The templates the shipped "Game" scene's loader plays, in order.
  std::vector<GameObject*> Templates() {
    std::vector<GameObject*> templates;
    // Has to come before the lookup below, which finds the loader among the objects this call
    // creates.
    Engine::Content::LoadSceneObjects("Scenes/Game");
    auto* loader = Engine::Object::FindObjectOfType<LevelLoader>(true);
    EXPECT_NE(loader, nullptr);
    // EXPECT_NE records the failure but does not leave the method, so the null loader is dealt
    // with here. ASSERT_NE cannot stand in for it: its plain return does not compile in a method
    // that returns a vector. The caller then gets an empty list.
    if (!loader) return templates;
    // An entry may resolve to null and is passed on as it is, so callers check each pointer before
    // using it.
    for (const auto& entry : loader->levelsTemplates) templates.push_back(entry.Get());
    return templates;
  }
};

TEST_F(ShippedLevelsTest, EveryTemplateIsPlayable) {
  const std::vector<GameObject*> templates = Templates();
  // Without a lower bound, an empty list would skip the loop below and the test would pass with
  // nothing checked.
  ASSERT_GE(templates.size(), 8u);
  std::vector<std::string> names;
  for (GameObject* level : templates) {
    ASSERT_NE(level, nullptr);
    // Puts the template's name into each failure below it, as the same checks run for all
    // templates.
    SCOPED_TRACE(level->GetName());
    auto* referee = level->GetComponent<LevelBehaviour>();
    ASSERT_NE(referee, nullptr);
    EXPECT_FALSE(referee->levelName.empty());
    names.push_back(referee->levelName);
    // ASSERT, not EXPECT, because the loop below dereferences the parent.
    ASSERT_TRUE(referee->enemiesParent);
    std::size_t enemies = 0;
    // Looks at direct children and no deeper, so an enemy nested inside a grouping object under
    // enemiesParent would not be counted here.
    for (std::size_t i = 0; i < referee->enemiesParent->ChildCount(); ++i) {
      if (referee->enemiesParent->GetChild(i).GetGameObject().GetComponent<Enemy>()) ++enemies;
    }
    EXPECT_GE(enemies, 1u);
    EXPECT_EQ(level->GetComponentsInChildren<PlayerController>(true).size(), 1u);
    EXPECT_EQ(level->GetComponentsInChildren<ExitPoint>(true).size(), 1u);
    EXPECT_NE(level->GetComponent<LevelNavmeshSurface>(), nullptr);
    // Closed on four sides, so no bullet flies for ever.
    EXPECT_EQ(TaggedBelow(*level, "LevelBounds"), 4u);
  }
  // Compares each name with the later ones, so a pair is checked once and no name meets itself: 8
  // names give 28 comparisons.
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = i + 1; j < names.size(); ++j) EXPECT_NE(names[i], names[j]);
  }
  // Turns each captured error into a failure of its own that shows the text. A content error
  // raised while loading thus fails the test even when the level came out complete.
  for (const std::string& line : log.Messages(Engine::LogType::Error)) ADD_FAILURE() << line;
}

TEST_F(ShippedLevelsTest, EveryTemplateCountsItsCoinCarriersAndCarriesThePalettes) {
  for (GameObject* level : Templates()) {
    ASSERT_NE(level, nullptr);
    SCOPED_TRACE(level->GetName());
    auto* counter = level->GetComponent<LevelDebugMoneyCounter>();
    ASSERT_NE(counter, nullptr);
    // Summed here from the MoneyAdder components, independently of CountMoney(), so that the two
    // results can be held against each other.
    std::int32_t adders = 0, coins = 0;
    for (const MoneyAdder* adder : level->GetComponentsInChildren<MoneyAdder>(true)) {
      ++adders;
      coins += adder->moneyToAdd;
    }
    const LevelDebugMoneyCounter::Count count = counter->CountMoney();
    EXPECT_EQ(counter->levelBehaviour.Get(), level->GetComponent<LevelBehaviour>());
    // Rules out a level without carriers, where the two equalities below would hold as 0 == 0.
    EXPECT_GE(count.moneyAdders, 1);
    EXPECT_EQ(count.moneyAdders, adders);
    EXPECT_EQ(count.coins, coins);

    auto* palette = level->GetComponent<PaletteChanger>();
    ASSERT_NE(palette, nullptr);
    std::vector<std::string> names;
    for (const auto& texture : palette->paletteTextures) {
      ASSERT_NE(texture, nullptr);
      EXPECT_EQ(texture->Width(), 32);
      names.push_back(texture->GetName());
    }
    // The whole list is compared, so a missing, extra or reordered texture fails, and so does an
    // empty palette.
    EXPECT_EQ(names, (std::vector<std::string>{"Palette_01", "Palette_02", "Palette_03"}));
  }
  for (const std::string& line : log.Messages(Engine::LogType::Error)) ADD_FAILURE() << line;
}

TEST_F(ShippedLevelsTest, TogetherTheTemplatesUseEveryMechanic) {
  const std::vector<GameObject*> templates = Templates();
  using Probe = std::function<bool(const GameObject&)>;
  // Maps a mechanic's label to a probe that tells whether one level contains it. A new mechanic
  // needs one more entry; the loop below does the rest.
  const std::map<std::string, Probe> mechanics = {
      {"walls", [](const GameObject& l) { return TaggedBelow(l, "Wall") > 0; }},
      {"reflective walls", [](const GameObject& l) { return !l.GetComponentsInChildren<WallAsset>(true).empty(); }},
      {"breakables", [](const GameObject& l) { return !l.GetComponentsInChildren<Breakable>(true).empty(); }},
      {"explosives", [](const GameObject& l) { return !l.GetComponentsInChildren<Explosion>(true).empty(); }},
      {"glass", [](const GameObject& l) { return !l.GetComponentsInChildren<GlassDestroyBehaviour>(true).empty(); }},
      {"weights", [](const GameObject& l) { return !l.GetComponentsInChildren<WeightBehaviour>(true).empty(); }},
      {"multipliers", [](const GameObject& l) { return !l.GetComponentsInChildren<BulletMultiplier>(true).empty(); }},
      {"lightning boxes", [](const GameObject& l) { return !l.GetComponentsInChildren<LightningBox>(true).empty(); }},
      {"doors", [](const GameObject& l) { return !l.GetComponentsInChildren<DoorBehaviour>(true).empty(); }},
      {"ammo boxes", [](const GameObject& l) { return !l.GetComponentsInChildren<AmmoBox>(true).empty(); }},
      {"moving enemies", [](const GameObject& l) { return !l.GetComponentsInChildren<MovingEnemy>(true).empty(); }},
      {"roaming enemies",
       [](const GameObject& l) {
         // Roaming is a flag on Enemy and not a type of its own, so finding the component is not
         // enough and the field has to be read.
         for (const Enemy* enemy : l.GetComponentsInChildren<Enemy>(true)) {
           if (enemy->roaming) return true;
         }
         return false;
       }},
  };
  for (const auto& [mechanic, probe] : mechanics) {
    bool used = false;
    // Stops probing once a level has the mechanic, and passes over null templates so that no probe
    // dereferences one.
    for (const GameObject* level : templates) used = used || (level && probe(*level));
    // EXPECT lets the loop go on, so one run names all the mechanics that are missing.
    EXPECT_TRUE(used) << mechanic;
  }
}

}  // namespace
}  // namespace LevelsTesting
