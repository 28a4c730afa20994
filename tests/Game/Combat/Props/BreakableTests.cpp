// Breakable props: health scaled by the level, hit feedback and sounds by material, the
// break that throws the pieces and dissolves them, the explosion path, and the ammo crate,
// its hint and the physics bottle.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/Game/Level/LevelObjects/AmmoBox.h"
#include "Game/Game/Level/LevelObjects/AmmoHintBannerBehaviour.h"
#include "Game/Game/Level/LevelObjects/BottleBreakable.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Platform/Engine/AI/NavMeshObstacle.h"
#include "Platform/Engine/Physics/BoxCollider.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Rendering/ParticleSystem.h"
#include "Platform/Engine/Rendering/Renderer.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/UI/Text.h"
#include "tests/Game/Combat/Character/PlayTestSupport.h"

namespace CombatTesting {
namespace {

// Spawns prop prefabs into a small play world, hits, explodes or drops them, and checks both the
// state of their components and what the bench recorded in `trace` and `sounds`. The order in a
// test matters: spawn the prop, change its fields, run one frame so it starts, apply the level
// settings, then damage it. The crate tests use the base fixture directly, while the sound, ammo
// crate and bottle tests derive from it. Delays are checked by running the clock to just before
// and just after the expected moment.
class PropTest : public PlayTest {
 protected:
  // The scene owns the crate; the reference holds only while that object lives. EXPECT_NE does not
  // stop the test, so a prefab without the component is still dereferenced on the next line.
  Breakable& Crate(Engine::Vector3 at = {0.0f, 0.5f, 0.0f}) {
    auto* crate = Prefab("Prefabs/Props/Crate", at).GetComponent<Breakable>();
    EXPECT_NE(crate, nullptr);
    return *crate;
  }

  // Gives every renderer of the prop's hierarchy a material (content would).
  static void Dress(Breakable& prop) {
    // `true` includes inactive children, so pieces that are switched off get a material too.
    for (auto* renderer : prop.GetComponentsInChildren<Engine::Renderer>(true)) {
      renderer->SetSharedMaterial(Engine::Material::Create("PropMaterial"));
    }
  }

  // Plain pointers, valid only until the pieces are removed. A test that runs past the dissolve
  // has to keep `Engine::Ref`s instead.
  static std::vector<Engine::GameObject*> Pieces(const Breakable& prop) {
    std::vector<Engine::GameObject*> pieces;
    for (const auto& piece : prop.pieces) pieces.push_back(piece.Get());
    return pieces;
  }
};

TEST_F(PropTest, StartsIntactWithItsPiecesAndBarHidden) {
  Breakable& crate = Crate();
  Frames(1);
  EXPECT_FALSE(crate.bottomObject->ActiveSelf());
  for (auto* piece : Pieces(crate)) EXPECT_FALSE(piece->ActiveSelf());
  EXPECT_FALSE(crate.canvas->ActiveSelf());
  EXPECT_FLOAT_EQ(crate.healthBar->FillAmount(), 1.0f);
  EXPECT_EQ(crate.GetGameObject().GetLayer(), 0);
}

TEST_F(PropTest, APierceablePropMovesToThePierceableLayer) {
  Breakable& crate = Crate();
  // Set before the first frame and read after it. Without the flag a crate stays on layer 0, as
  // the test above checks.
  crate.isPierceable = true;
  Frames(1);
  EXPECT_EQ(crate.GetGameObject().GetLayer(), 12);
  EXPECT_TRUE(crate.IsPierceable());
}

TEST_F(PropTest, BreaksOnTheHitThatSpendsItsScaledHealth) {
  Breakable& crate = Crate();
  Dress(crate);
  Frames(1);
  // The second argument scales prop health: the crate's 100 times 2 gives 200.
  Settings(1.0f, 2.0f, 5, 0);
  EXPECT_FLOAT_EQ(crate.maxHealth, 200.0f);

  // 200 - 150 leaves 50, so this hit only damages the crate and shows the bar.
  crate.TakeDamage(150.0f, {0.0f, 0.0f, 1.0f});
  EXPECT_FALSE(crate.isDestroyed);
  EXPECT_TRUE(crate.canvas->ActiveSelf());
  EXPECT_EQ(SoundCount("WoodHit"), 1);
  RunSeconds(0.3f);
  // The bar had 0.3 s to reach its new value, 50 / 200 = 0.25.
  EXPECT_NEAR(crate.healthBar->FillAmount(), 0.25f, 1e-4f);

  // Exactly the remaining 50: reaching zero is enough to break, it need not go below.
  crate.TakeDamage(50.0f, {0.0f, 0.0f, 1.0f});
  EXPECT_TRUE(crate.isDestroyed);
  EXPECT_EQ(trace->damageDealt, (std::vector<float>{150.0f, 50.0f}));
  ASSERT_EQ(trace->breaks.size(), 1u);
  EXPECT_EQ(trace->breaks[0].Get(), &crate);
  EXPECT_EQ(SoundCount("Break"), 1);
  EXPECT_FALSE(crate.model->ActiveSelf());
  EXPECT_FALSE(crate.GetComponent<Engine::BoxCollider>()->IsEnabled());
  EXPECT_FALSE(crate.GetComponent<Engine::NavMeshObstacle>()->IsEnabled());
  EXPECT_EQ(crate.destroyParticleObject->GetComponent<Engine::ParticleSystem>()->PlayCount(), 1);
  EXPECT_TRUE(crate.bottomObject->ActiveSelf());
  for (auto* piece : Pieces(crate)) {
    EXPECT_TRUE(piece->ActiveSelf());
    // A kinematic body would ignore the push, so the pieces must be released as they appear.
    EXPECT_FALSE(piece->GetComponent<Engine::Rigidbody>()->IsKinematic());
  }
  // The pieces fly along the shot (the force comes from behind the prop).
  Frames(3);
  for (auto* piece : Pieces(crate)) EXPECT_GT(piece->GetComponent<Engine::Rigidbody>()->Velocity().z, 0.0f);
}

TEST_F(PropTest, APropBreaksOnceAndLaterHitsOnlyReportTheirDamage) {
  Breakable& crate = Crate();
  Frames(1);
  Settings(1.0f, 1.0f, 5, 0);
  // 120 against an unscaled 100, so the first hit already breaks the crate.
  crate.TakeDamage(120.0f, {1.0f, 0.0f, 0.0f});
  crate.TakeDamage(30.0f, {1.0f, 0.0f, 0.0f});
  // Both calls go straight to breaking without a damage amount. On a broken prop they must add no
  // damage entry, no second break event and no second sound.
  crate.ExplodeObject(Engine::Vector3::Zero());
  crate.BreakObject(Engine::Vector3::Zero());
  EXPECT_EQ(trace->damageDealt.size(), 2u);
  EXPECT_EQ(trace->breaks.size(), 1u);
  EXPECT_EQ(SoundCount("Break"), 1);
}

TEST_F(PropTest, ThePiecesAndTheStumpDissolveAfterTheBreak) {
  Breakable& crate = Crate();
  Dress(crate);
  Frames(1);
  // A `Ref` reads as false once its object is destroyed, which lets the test ask about parts that
  // are gone.
  std::vector<Engine::Ref<Engine::GameObject>> parts;
  for (auto* piece : Pieces(crate)) parts.emplace_back(piece);
  parts.emplace_back(crate.bottomObject.Get());
  crate.BreakObject({0.0f, 0.0f, 1.0f});
  RunSeconds(1.9f);  // 0.5 s wait, then 1.5 s of dissolve
  for (const auto& part : parts) EXPECT_TRUE(part);
  // 1.9 + 0.15 = 2.05 s, just past the 2.0 s total, so removal is pinned between the two checks.
  RunSeconds(0.15f);
  for (const auto& part : parts) EXPECT_FALSE(part);
  // Only the parts are removed; the prop's own component outlives them.
  EXPECT_TRUE(Engine::Ref<Breakable>(&crate));
}

TEST_F(PropTest, AnExplosionBreaksThePropLastTellingTheLevel) {
  Breakable& crate = Crate({3.0f, 0.5f, 0.0f});
  Frames(1);
  bool piecesOutWhenTold = false;
  EventSubscriptions listen;
  // The state is sampled inside the handler, because a check after the call could not tell whether
  // the pieces came out before or after the event.
  listen.Add(ActionManager::OnBreakableBreak, this, 1, [&](Breakable* b) {
    piecesOutWhenTold = b->pieces[0]->ActiveSelf() && !b->model->ActiveSelf();
  });
  // The blast is at x = 0 and the crate at x = 3, so away from it means +x.
  crate.ExplodeObject({0.0f, 0.5f, 0.0f});
  EXPECT_TRUE(piecesOutWhenTold);
  Frames(3);
  // Blown away from the blast.
  for (auto* piece : Pieces(crate)) EXPECT_GT(piece->GetComponent<Engine::Rigidbody>()->Velocity().x, 0.0f);
}

struct MaterialCase {
  const char* name;
  BreakableMaterial material;
  // Null in `hit` or `broken` means that no sound is expected.
  const char* hit;
  const char* broken;
};

class PropSoundTest : public PropTest, public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(PropSoundTest, HitsAndBreaksSoundByMaterial) {
  const MaterialCase& c = GetParam();
  Breakable& crate = Crate();
  crate.material = c.material;
  Frames(1);
  crate.TakeDamage(10.0f, Engine::Vector3::Zero());
  // Far more than the health left. The breaking hit must play the break sound alone, since the
  // list compared below holds one hit sound at most and also fixes the order.
  crate.TakeDamage(500.0f, Engine::Vector3::Zero());
  std::vector<std::string> expected;
  if (c.hit) expected.emplace_back(c.hit);
  if (c.broken) expected.emplace_back(c.broken);
  EXPECT_EQ(sounds, expected);
}

// The case name becomes the suffix of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Materials, PropSoundTest,
                         ::testing::Values(MaterialCase{"Wood", BreakableMaterial::Wood, "WoodHit", "Break"},
                                           MaterialCase{"Glass", BreakableMaterial::Glass, "GlassHit", "GlassBreak"},
                                           MaterialCase{"Metal", BreakableMaterial::Metal, "MetalHit", "MetalBreak"},
                                           MaterialCase{"Grass", BreakableMaterial::Grass, nullptr, nullptr}),
                         [](const auto& param) { return std::string(param.param.name); });

// The ammo crate.
class AmmoCrateTest : public PropTest {
 protected:
  void SetUp() override {
    PropTest::SetUp();
    MainCamera();
    player_ = &SpawnPlayer({0.0f, 0.0f, -5.0f});
    crate_ = Prefab("Prefabs/Props/AmmoCrate", {0.0f, 0.5f, 3.0f}).GetComponent<Breakable>();
    Frames(1);
    // Two bullets in stock: one shot reaches the last bullet, and a pickup of three makes five.
    Settings(1.0f, 1.0f, 2, 0);
  }
  AmmoBox& Box() { return *crate_->GetComponent<AmmoBox>(); }
  AmmoHintBannerBehaviour& Hint() { return *crate_->GetComponent<AmmoHintBannerBehaviour>(); }

  PlayerController* player_ = nullptr;
  Breakable* crate_ = nullptr;
};

TEST_F(AmmoCrateTest, BreakingItShowsTheAmountAndGivesThreeBullets) {
  EXPECT_EQ(Box().ammoText->GetText(), " ");
  EXPECT_FALSE(Box().pickupBanner->ActiveSelf());
  crate_->TakeDamage(500.0f, Engine::Vector3::Zero());
  EXPECT_EQ(trace->ammoPickups, 1);
  EXPECT_EQ(player_->bulletCount, 5);
  EXPECT_EQ(Box().ammoText->GetText(), "+3 AMMO");
  EXPECT_TRUE(Box().pickupBanner->ActiveSelf());
  RunSeconds(1.4f);
  EXPECT_TRUE(Box().pickupBanner->ActiveSelf());
  // 1.4 + 0.15 = 1.55 s after the break, so the banner has to go between these two checks.
  RunSeconds(0.15f);
  EXPECT_FALSE(Box().pickupBanner->ActiveSelf());
}

TEST_F(AmmoCrateTest, TheBannerShowsItsAmountWhileTheCharacterAlwaysGetsThree) {
  // Changes the text only: the stock still goes from 2 to 5, not to 7.
  Box().ammoAmount = 5;
  crate_->TakeDamage(500.0f, Engine::Vector3::Zero());
  EXPECT_EQ(Box().ammoText->GetText(), "+5 AMMO");
  EXPECT_EQ(player_->bulletCount, 5);
}

TEST_F(AmmoCrateTest, OtherPropsBreakingGiveNoAmmo) {
  Breakable& other = Crate({5.0f, 0.5f, 3.0f});
  // This crate was added after SetUp ran its frame, so it needs one of its own to start.
  Frames(1);
  other.TakeDamage(500.0f, Engine::Vector3::Zero());
  EXPECT_EQ(trace->ammoPickups, 0);
  EXPECT_EQ(player_->bulletCount, 2);
}

TEST_F(AmmoCrateTest, TheHintShowsAtTheLastBulletUntilTheCrateIsUsed) {
  EXPECT_FALSE(Hint().hintBanner->ActiveSelf());
  player_->Shoot();  // 2 -> 1: low ammo
  ASSERT_EQ(trace->lowAmmo, 1);
  EXPECT_TRUE(Hint().hintBanner->ActiveSelf());
  // The banner pops in at 1.1 times its size and settles to 1.0 within the next second.
  EXPECT_FLOAT_EQ(Hint().hintBanner->GetTransform().LocalScale().x, 1.1f);
  RunSeconds(1.0f);
  EXPECT_NEAR(Hint().hintBanner->GetTransform().LocalScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(Hint().hintBanner->GetTransform().LocalPosition().y, 0.5f, 0.05f);  // bobbing up
  RunSeconds(0.5f);
  EXPECT_NEAR(Hint().hintBanner->GetTransform().LocalPosition().y, 0.0f, 0.05f);  // and down

  crate_->TakeDamage(500.0f, Engine::Vector3::Zero());  // an ammo pickup hides it
  EXPECT_FALSE(Hint().hintBanner->ActiveSelf());
  // Raised by hand to show that a later low ammo event does not bring the hint back.
  ActionManager::OnLowAmmo();  // the crate is used up
  EXPECT_FALSE(Hint().hintBanner->ActiveSelf());
}

TEST_F(AmmoCrateTest, TheHintHidesWhenAllEnemiesAreDead) {
  ActionManager::OnLowAmmo();
  ASSERT_TRUE(Hint().hintBanner->ActiveSelf());
  ActionManager::OnAllEnemiesAreDead();
  EXPECT_FALSE(Hint().hintBanner->ActiveSelf());
}

// The physics bottle.
class BottleTest : public PropTest {};

TEST_F(BottleTest, ShattersOnceOnTheFloorAndPaysItsCoins) {
  // The top of the block is at y = 0, so the bottle falls about 2 units, well within the 2 s run.
  Engine::GameObject& floor = Block("Floor", "Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, 9);
  (void)floor;
  auto* bottle = Prefab("Prefabs/Props/Bottle", {0.0f, 2.0f, 0.0f}).GetComponent<BottleBreakable>();
  ASSERT_NE(bottle, nullptr);
  RunSeconds(2.0f);
  EXPECT_TRUE(bottle->isBroken);
  EXPECT_FALSE(bottle->model->ActiveSelf());
  EXPECT_EQ(bottle->particles->PlayCount(), 1);
  EXPECT_EQ(trace->levelMoney, (std::vector<std::int32_t>{20}));
  RunSeconds(2.0f);  // resting on the floor, it pays nothing more
  EXPECT_EQ(trace->levelMoney.size(), 1u);
}

TEST_F(BottleTest, OtherContactsLeaveItWhole) {
  // Same place, size and layer as the floor above; apart from the name only the tag differs, and
  // the bottle must survive the same fall.
  Block("Table", "Untagged", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, 9);
  auto* bottle = Prefab("Prefabs/Props/Bottle", {0.0f, 2.0f, 0.0f}).GetComponent<BottleBreakable>();
  RunSeconds(2.0f);
  EXPECT_FALSE(bottle->isBroken);
  EXPECT_TRUE(trace->levelMoney.empty());
}

}  // namespace
}  // namespace CombatTesting
