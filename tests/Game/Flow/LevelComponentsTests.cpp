// The small components that ride on level templates: the palette changer, the exit point,
// the player's start marker, and the coins of enemies, props and explosives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/ExitPoint/ExitPoint.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Game/Game/Level/LevelObjects/Explosion.h"
#include "Game/Game/Level/PaletteChanger/PaletteChanger.h"
#include "Game/Game/Level/PlayerStartPosition/PlayerStartPosition.h"
#include "Game/Game/Money/MoneyAdder.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Rendering/Renderer.h"
#include "tests/Game/Flow/FlowTestSupport.h"

namespace FlowTesting {
namespace {

// Drives the level components through the ActionManager hub, as the running game would, and checks
// what they write or raise in reply. A test builds its objects in code, fills in their fields
// after AddComponent, and then raises an event by hand or lets Engine::Player::Tick run the start
// step. That order matters: fields and listeners must be in place before the event or Tick that
// uses them. The palette tests pass through two stages, the choice of an index when a level is
// loaded and the colouring of its materials when it starts.
class LevelComponentsTest : public FlowTest {};

// ---- Palettes

struct PaletteCase {
  // Passed to OnLevelLoaded unchanged; the cases count levels from 1, not from index 0.
  std::int32_t levelNumber;
  std::int32_t everyNLevel;
  std::size_t palettes;
  // Expected index: the level number divided by everyNLevel, rounded down, then taken modulo the
  // number of palettes.
  std::int32_t palette;
};

class PaletteChoiceTest : public LevelComponentsTest, public ::testing::WithParamInterface<PaletteCase> {};

// Raises OnLevelLoaded without a Tick, so the choice must come from the event handler and not from
// the start step. The changer's fields are filled after AddComponent, which works because they are
// read when the event arrives.
TEST_P(PaletteChoiceTest, ThePaletteFollowsTheLevelNumberAndLoops) {
  const PaletteCase& c = GetParam();
  PaletteChanger& changer = Engine::GameObject::Create("Level").AddComponent<PaletteChanger>();
  changer.everyNLevel = c.everyNLevel;
  for (std::size_t i = 0; i < c.palettes; ++i) changer.paletteTextures.push_back(Engine::Texture2D::Create("P" + std::to_string(i)));
  // An index that no case expects, so an expected 0 proves that the handler stored a value, even
  // with an empty palette list.
  changer.currentPalette = 99;
  ActionManager::OnLevelLoaded(c.levelNumber, "Any");
  EXPECT_EQ(changer.currentPalette, c.palette);
}

// The cases sit on both sides of each change of palette: 29 / 10 gives 2, while 30 / 10 gives 3,
// which wraps to 3 % 3 = 0. With one level per palette, level 7 gives 7 % 3 = 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteChoiceTest,
    ::testing::Values(PaletteCase{1, 10, 3, 0}, PaletteCase{9, 10, 3, 0}, PaletteCase{10, 10, 3, 1},
                      PaletteCase{19, 10, 3, 1}, PaletteCase{20, 10, 3, 2}, PaletteCase{29, 10, 3, 2},
                      PaletteCase{30, 10, 3, 0}, PaletteCase{39, 10, 3, 0}, PaletteCase{7, 1, 3, 1},
                      PaletteCase{7, 0, 3, 1},   // fewer than one level per palette counts as one
                      PaletteCase{12, 10, 0, 0}  // no palette: nothing to choose, no division by zero
                      ),
    [](const ::testing::TestParamInfo<PaletteCase>& p) {
      // GoogleTest needs unique names made of letters, digits and underscores; {7, 1, 3, 1}
      // becomes Level7Every1Of3. A negative field would put a minus sign into the name.
      return "Level" + std::to_string(p.param.levelNumber) + "Every" + std::to_string(p.param.everyNLevel) + "Of" +
             std::to_string(p.param.palettes);
    });

// A level with three palettes, a visible wall and an inactive child. The referee sits beside the
// changer because its start is what raises OnLevelStarted on the first Tick.
class PaletteColouringTest : public LevelComponentsTest {
 protected:
  void SetUp() override {
    LevelComponentsTest::SetUp();
    level = &Engine::GameObject::Create("Level");
    referee = &level->AddComponent<LevelBehaviour>();
    changer = &level->AddComponent<PaletteChanger>();
    for (int i = 0; i < 3; ++i) changer->paletteTextures.push_back(Engine::Texture2D::Create("P" + std::to_string(i)));
    shared = Engine::Material::Create("LevelAtlas");
    Engine::GameObject& wall = Engine::GameObject::Create("Wall");
    wall.GetTransform().SetParent(&level->GetTransform());
    wall.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(shared);
    Engine::GameObject& hidden = Engine::GameObject::Create("Hidden");
    hidden.GetTransform().SetParent(&level->GetTransform());
    hidden.SetActive(false);
    // A material of its own: if the inactive child used the wall's atlas, it would appear coloured
    // even when its renderer had been skipped.
    hiddenMaterial = Engine::Material::Create("Skin");
    hidden.AddComponent<Engine::SkinnedMeshRenderer>().SetSharedMaterial(hiddenMaterial);
    // A renderer outside the level shares the atlas: it changes too.
    Engine::GameObject::Create("Elsewhere").AddComponent<Engine::MeshRenderer>().SetSharedMaterial(shared);
  }

  std::string TextureOf(const std::shared_ptr<Engine::Material>& material) const {
    auto texture = material->GetTexture("_Texture2D");
    return texture ? texture->GetName() : std::string("<none>");
  }

  Engine::GameObject* level = nullptr;
  LevelBehaviour* referee = nullptr;
  PaletteChanger* changer = nullptr;
  std::shared_ptr<Engine::Material> shared;
  std::shared_ptr<Engine::Material> hiddenMaterial;
};

// Level 21 leads to palette 2 with the changer's default everyNLevel. The changer's target is
// expected to be the level's own transform, although the test does not assign it.
TEST_F(PaletteColouringTest, TheStartedLevelIsColouredOnItsSharedMaterialsInactiveOnesIncluded) {
  ActionManager::OnLevelLoaded(21, "Yard");
  Engine::Player::Tick();  // the referee starts: OnLevelStarted
  EXPECT_EQ(changer->target.Get(), &level->GetTransform());
  EXPECT_EQ(TextureOf(shared), "P2");
  EXPECT_EQ(TextureOf(hiddenMaterial), "P2");
}

// Starting from P0, three steps forward give P1, P2 and P0 again, and two steps back give P2 and
// P1, so the index wraps at both ends.
TEST_F(PaletteColouringTest, TheDebugButtonsStepThroughThePalettesBothWays) {
  ActionManager::OnLevelLoaded(1, "Yard");
  Engine::Player::Tick();
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    ActionManager::OnNextPalettePressed();
    seen.push_back(TextureOf(shared));
  }
  ActionManager::OnPreviousPalettePressed();
  seen.push_back(TextureOf(shared));
  ActionManager::OnPreviousPalettePressed();
  seen.push_back(TextureOf(shared));
  EXPECT_EQ(seen, (std::vector<std::string>{"P1", "P2", "P0", "P2", "P1"}));
  EXPECT_TRUE(log.Contains(Engine::LogType::Log, "ChangeNextPalette"));
  EXPECT_TRUE(log.Contains(Engine::LogType::Log, "ChangePreviousPalette"));
}

// Covers two separate reasons for doing nothing: the switch is off, then the switch is on but the
// list is empty. The second half would divide by zero if a step took the index modulo the list
// size unchecked.
TEST_F(PaletteColouringTest, SwitchedOffOrWithoutPalettesNothingIsColoured) {
  changer->isOn = false;
  Engine::Player::Tick();
  EXPECT_EQ(TextureOf(shared), "<none>");
  changer->isOn = true;
  changer->paletteTextures.clear();
  // The referee has already started in the Tick above, so its start event is raised by hand to
  // reach the colouring code again.
  ActionManager::OnLevelStarted(referee);
  ActionManager::OnNextPalettePressed();
  ActionManager::OnPreviousPalettePressed();
  EXPECT_EQ(changer->currentPalette, 0);
  EXPECT_EQ(TextureOf(shared), "<none>");
}

TEST_F(PaletteColouringTest, ALevelCopyKeepsItsPalettes) {
  Engine::GameObject& copy = Engine::Object::Instantiate(*level);
  PaletteChanger* copied = copy.GetComponent<PaletteChanger>();
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->paletteTextures.size(), 3u);
  // Compares the texture references themselves: the copy must point at the same texture, not
  // merely hold a list of equal length.
  EXPECT_EQ(copied->paletteTextures[1], changer->paletteTextures[1]);
}

// ---- Exit and start marker

TEST_F(LevelComponentsTest, TheExitAnnouncesItselfWhenItStarts) {
  std::vector<Engine::Transform*> exits;
  // Subscribed before the exit is created, so the empty list checked below shows that adding the
  // component raises nothing by itself.
  ActionManager::OnExitPointInitiated.Add([&](Engine::Transform* t) { exits.push_back(t); });
  ExitPoint& exit = Engine::GameObject::Create("Exit").AddComponent<ExitPoint>();
  EXPECT_TRUE(exits.empty());
  Engine::Player::Tick();
  EXPECT_EQ(exits, std::vector<Engine::Transform*>{&exit.GetTransform()});
}

TEST_F(LevelComponentsTest, TheStartMarkerHidesItsModel) {
  Engine::GameObject& marker = Engine::GameObject::Create("Start");
  Engine::GameObject& model = Engine::GameObject::Create("Model");
  model.GetTransform().SetParent(&marker.GetTransform());
  // The model is assigned after AddComponent, in time for the start step on the next Tick, which
  // is where it gets hidden.
  marker.AddComponent<PlayerStartPosition>().model = &model;
  EXPECT_TRUE(model.ActiveSelf());
  Engine::Player::Tick();
  EXPECT_FALSE(model.ActiveSelf());
}

// ---- Coins

TEST_F(LevelComponentsTest, CoinsArePaidOnlyForTheirOwnObjectAndOncePerEventKind) {
  std::vector<std::int32_t> paid;
  ActionManager::OnChangeLevelMoney.Add([&](std::int32_t n) { paid.push_back(n); });
  auto make = [](const char* name) -> Engine::GameObject& {
    Engine::GameObject& o = Engine::GameObject::Create(name);
    o.SetActive(false);  // woken once their coins are in place
    return o;
  };
  Engine::GameObject& barrel = make("Barrel");
  Breakable& barrelBreak = barrel.AddComponent<Breakable>();
  Explosion& barrelBlast = barrel.AddComponent<Explosion>();
  Engine::GameObject& thug = make("Thug");
  Enemy& enemy = thug.AddComponent<Enemy>();
  // The crate gets no MoneyAdder and stays inactive; its Breakable serves just as a foreign sender
  // for the barrel's adder to ignore.
  Engine::GameObject& crate = make("Crate");
  Breakable& crateBreak = crate.AddComponent<Breakable>();

  MoneyAdder& barrelCoins = barrel.AddComponent<MoneyAdder>();
  barrelCoins.moneyToAdd = 25;
  MoneyAdder& thugCoins = thug.AddComponent<MoneyAdder>();
  thugCoins.moneyToAdd = 10;
  barrel.SetActive(true);
  thug.SetActive(true);

  // The barrel's adder hears this event too, so it has to compare the sender with its own
  // Breakable before paying.
  ActionManager::OnBreakableBreak(&crateBreak);  // nobody's coins
  EXPECT_TRUE(paid.empty());
  ActionManager::OnBreakableBreak(&barrelBreak);
  ActionManager::OnExplode(&barrelBlast);
  ActionManager::OnEnemyDie(&enemy);
  // The barrel pays 25 for breaking and 25 more for exploding, since the two events are counted
  // separately; the thug's death adds 10.
  EXPECT_EQ(paid, (std::vector<std::int32_t>{25, 25, 10}));
  EXPECT_EQ(thugCoins.GetMoneyToAdd(), 10);
}

}  // namespace
}  // namespace FlowTesting
