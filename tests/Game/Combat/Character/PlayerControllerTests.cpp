// The player character: the bullet stock and the shots it fires, the settings a level hands
// it, integer health and the two-state life, the ragdoll, and the walk to the exit.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Character/PlayerMoveController.h"
#include "Game/Game/Level/Character/RicochetLineController.h"
#include "Platform/Engine/AI/NavMeshAgent.h"
#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Physics/CapsuleCollider.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Rendering/LineRenderer.h"
#include "Platform/Engine/Rendering/ParticleSystem.h"
#include "Platform/Engine/Rendering/SpriteRenderer.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "tests/Game/Combat/Character/PlayTestSupport.h"

namespace CombatTesting {
namespace {

// Drives the shipped player prefab by direct calls and hub events, then checks its fields, the
// trace of hub events, the log and the recorded sounds. PlayerTest sets up the bench and a camera.
// ReadyPlayer gives most tests a character that has run its first frame and then received level
// settings; the spawn has to come first, because the announcement reaches only handlers already on
// the hub. PlayerDamageTest runs one damage check over a table of cases. WalkTest adds a floor and
// an exit object, which stays unknown to the character until a test announces it.
class PlayerTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    MainCamera();
  }

  // The settings replace the bullet stock, the ricochet count and the damage range but carry no
  // health, so the character keeps its prefab health of 10. Tests that kill with 10 or more damage
  // rely on that.
  PlayerController& ReadyPlayer(std::int32_t bullets = 5, std::int32_t ricochets = 3) {
    PlayerController& player = SpawnPlayer();
    Frames(1);  // its first frame: gameplay
    Settings(1.0f, 1.0f, bullets, ricochets, {100.0f, 125.0f});
    return player;
  }

  // Searches the scene afresh on each call, so the result counts the bullets that exist at that
  // moment.
  static std::vector<BulletController*> Bullets() { return Engine::Object::FindObjectsOfType<BulletController>(); }

};

TEST_F(PlayerTest, EntersGameplayAtItsFirstFrameWithThePreviewOffAndTheRagdollFrozen) {
  PlayerController& player = SpawnPlayer();
  EXPECT_EQ(player.playerState, PlayerState::Moving);
  Frames(1);
  EXPECT_EQ(player.playerState, PlayerState::Gameplay);
  EXPECT_FALSE(player.lineRenderer->IsEnabled());
  EXPECT_FALSE(player.lineRendererShadow->IsEnabled());
  // Kinematic bodies ignore forces, so the animator alone poses the character until death releases
  // them.
  for (auto* body : player.GetComponentsInChildren<Engine::Rigidbody>(true)) EXPECT_TRUE(body->IsKinematic());
  EXPECT_TRUE(player.GetComponent<Engine::CapsuleCollider>()->IsEnabled());
  EXPECT_TRUE(player.animator->IsEnabled());
}

TEST_F(PlayerTest, TakesTheLevelsSettingsAndAnnouncesItself) {
  std::vector<PlayerController*> initiated;
  EventSubscriptions listen;
  // Subscribes before the player is spawned, or the announcement would be missed. It is declared
  // after the vector, so it is destroyed before the vector its handler writes to.
  listen.Add(ActionManager::OnPlayerInitiated, this, 1, [&](PlayerController* p) { initiated.push_back(p); });
  PlayerController& player = ReadyPlayer(2, 3);
  EXPECT_EQ(player.bulletCount, 2);
  EXPECT_EQ(player.maxRicochets, 3);
  EXPECT_EQ(player.bulletDamage, Engine::Vector2(100.0f, 125.0f));
  ASSERT_EQ(initiated.size(), 1u);
  EXPECT_EQ(initiated[0], &player);
  // The expected line runs labels and values together without separators, and the damage range is
  // printed with two decimals.
  EXPECT_TRUE(Logged("Player settings updatedDamage(100.00, 125.00)BulletCount2RicochetCount3"));
}

TEST_F(PlayerTest, ShotsSpendTheStockAndWarnOnceAtTheLastBullet) {
  PlayerController& player = ReadyPlayer(2, 3);
  // Turns only the model. A quarter turn about the up axis takes +z to +x, the heading expected of
  // the bullet below, so the shot must follow the model and not the root.
  player.model->GetTransform().SetRotation(Engine::Quaternion::AngleAxis(90.0f, Engine::Vector3::Up()));
  player.Shoot();
  EXPECT_EQ(player.bulletCount, 1);
  EXPECT_EQ(trace->shots, 1);
  // The warning comes as the stock falls from 2 to 1. The next shot, from 1 to 0, must not repeat
  // it.
  EXPECT_EQ(trace->lowAmmo, 1);
  EXPECT_EQ(SoundCount("Shoot"), 1);
  EXPECT_EQ(player.muzzleFlash->PlayCount(), 1);
  EXPECT_EQ(player.animator->TriggerHistory().back(), "Shoot");

  // The bullet leaves the muzzle along the model's facing with the character's values.
  auto bullets = Bullets();
  ASSERT_EQ(bullets.size(), 1u);
  ExpectNear(PositionOf(*bullets[0]), player.shootPoint->Position());
  ExpectNear(HeadingOf(*bullets[0]), {1.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(bullets[0]->speed, player.bulletImpulse);
  EXPECT_EQ(bullets[0]->damage, Engine::Vector2(100.0f, 125.0f));
  EXPECT_EQ(bullets[0]->maxRicochets, 3);

  player.Shoot();
  EXPECT_EQ(player.bulletCount, 0);
  EXPECT_EQ(trace->shots, 2);
  EXPECT_EQ(trace->lowAmmo, 1);

  player.Shoot();  // nothing left
  EXPECT_EQ(player.bulletCount, 0);
  EXPECT_EQ(trace->shots, 2);
  // No frame has run since the first shot, so both bullets are still in the scene, and the third
  // call added none.
  EXPECT_EQ(Bullets().size(), 2u);
}

TEST_F(PlayerTest, AShootButtonPressFiresThroughTheHub) {
  PlayerController& player = ReadyPlayer(5, 0);
  // The hub runs its handlers inside the call, so the shot can be checked without running a frame.
  ActionManager::OnShootButtonPressed();
  EXPECT_EQ(player.bulletCount, 4);
  EXPECT_EQ(trace->shots, 1);
}

TEST_F(PlayerTest, ABulletTemplateWithoutABulletIsAnErrorAndTheShotStillCounts) {
  PlayerController& player = ReadyPlayer(3, 0);
  player.bulletTemplate = &Engine::GameObject::CreatePrefab("NotABullet");
  player.Shoot();
  // The stock is spent even though no bullet comes out: 3 becomes 2.
  EXPECT_EQ(player.bulletCount, 2);
  EXPECT_TRUE(Logged("The bullet template has no BulletController component."));
}

TEST_F(PlayerTest, AmmoPickupsAddThreeBullets) {
  PlayerController& player = ReadyPlayer(1, 0);
  ActionManager::OnAmmoPickup();
  EXPECT_EQ(player.bulletCount, 4);
  ActionManager::OnAmmoPickup();
  // Pickups add to the current stock with no cap at the level's starting count of 1: 1 + 3 = 4,
  // then 4 + 3 = 7.
  EXPECT_EQ(player.bulletCount, 7);
}

struct DamageCase {
  // Becomes the suffix of the generated test name, so it must be unique and use only letters,
  // digits and underscores.
  const char* name;
  std::int32_t health;
  float damage;
  std::int32_t healthLeft;
  bool dies;
};

class PlayerDamageTest : public PlayerTest, public ::testing::WithParamInterface<DamageCase> {};

// The damage is cut to a whole number before it is subtracted: 9.9 becomes 9 and leaves 1 of 10,
// whereas cutting the difference 0.1 would leave 0. A hit of 0.9 costs nothing yet is still
// announced as damage.
TEST_P(PlayerDamageTest, LosesTheDamageTruncatedTowardZero) {
  const DamageCase& c = GetParam();
  PlayerController& player = ReadyPlayer();
  player.health = c.health;
  player.TakeDamage(c.damage, {1.0f, 0.0f, 0.0f});
  EXPECT_EQ(player.health, c.healthLeft);
  EXPECT_EQ(trace->playerDamaged, 1);
  EXPECT_EQ(player.IsDead(), c.dies);
  EXPECT_EQ(trace->playerDead, c.dies ? 1 : 0);
  EXPECT_TRUE(Logged("Player damaged"));
  EXPECT_TRUE(Logged("Health: " + std::to_string(c.healthLeft)));
  // Holds for the lethal rows too, so dying sets no animator trigger after the hit.
  EXPECT_EQ(player.animator->TriggerHistory().back(), "Hit");
}

// Health is not clamped at zero: 10 - 125 = -115. Not-a-number counts as no damage. 1e30 does not
// fit an integer, and a plain cast would be undefined, so it saturates at 2147483647, giving 10 -
// 2147483647 = -2147483637.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerDamageTest,
                         ::testing::Values(DamageCase{"ExactlyLethal", 10, 10.0f, 0, true},
                                           DamageCase{"FractionDropped", 10, 9.9f, 1, false},
                                           DamageCase{"Overkill", 10, 125.0f, -115, true},
                                           DamageCase{"BelowOne", 10, 0.9f, 10, false},
                                           DamageCase{"NotANumber", 10, std::numeric_limits<float>::quiet_NaN(), 10, false},
                                           DamageCase{"Huge", 10, 1e30f, -2147483637, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PlayerTest, DiesOnceAndThenIgnoresDamage) {
  PlayerController& player = ReadyPlayer();
  player.TakeDamage(10.0f, {0.0f, 0.0f, 1.0f});
  ASSERT_TRUE(player.IsDead());
  EXPECT_TRUE(Logged("Player dead"));
  EXPECT_EQ(SoundCount("Die"), 1);

  player.TakeDamage(5.0f, {0.0f, 0.0f, 1.0f});
  player.Die({0.0f, 0.0f, 1.0f});
  // Without the check for death the second hit would leave -5 and raise both events again.
  EXPECT_EQ(player.health, 0);
  EXPECT_EQ(trace->playerDamaged, 1);
  EXPECT_EQ(trace->playerDead, 1);
  EXPECT_EQ(SoundCount("Die"), 1);
}

TEST_F(PlayerTest, DeathThrowsTheRagdollAndFadesTheShadow) {
  PlayerController& player = ReadyPlayer();
  player.TakeDamage(20.0f, {0.0f, 0.0f, 2.0f});
  EXPECT_FALSE(player.animator->IsEnabled());
  EXPECT_FALSE(player.GetComponent<Engine::CapsuleCollider>()->IsEnabled());
  auto bodies = player.GetComponentsInChildren<Engine::Rigidbody>(true);
  // With no bodies the loops below would pass without checking anything.
  ASSERT_FALSE(bodies.empty());
  for (auto* body : bodies) EXPECT_FALSE(body->IsKinematic());
  // Long enough for the shadow to fade out fully, and it gives the released bodies physics steps
  // in which to pick up speed.
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(player.shadowSprite->GetColor().a, 0.0f);
  // The push was along the hit: the bodies move forward.
  for (auto* body : bodies) EXPECT_GT(body->Velocity().z, 0.0f);
}

TEST_F(PlayerTest, AMeleeHitPushesTheCharacterAwayFromTheEnemy) {
  PlayerController& player = ReadyPlayer();
  player.health = 10;
  // The vector is the enemy's position, not a direction. With the character at the origin, the
  // push is 0 - (-1) = +1 along x.
  ActionManager::OnEnemyHitted(10.0f, Engine::Vector3(-1.0f, 0.0f, 0.0f));
  ASSERT_TRUE(player.IsDead());
  Frames(2);
  for (auto* body : player.GetComponentsInChildren<Engine::Rigidbody>(true)) {
    EXPECT_GT(body->Velocity().x, 0.0f);
    EXPECT_NEAR(body->Velocity().z, 0.0f, 1e-4f);
  }
}

TEST_F(PlayerTest, ShootingDoesNotDependOnTheCharactersState) {
  PlayerController& player = ReadyPlayer(3, 0);
  player.TakeDamage(50.0f, Engine::Vector3::Zero());
  ASSERT_TRUE(player.IsDead());
  ActionManager::OnShootButtonPressed();
  player.Shoot();
  // One shot through the hub and one direct call both fire after death: 3 - 2 = 1.
  EXPECT_EQ(player.bulletCount, 1);
  EXPECT_EQ(trace->shots, 2);
  EXPECT_EQ(Bullets().size(), 2u);
}

TEST_F(PlayerTest, AimingShowsThePreviewOnlyInGameplay) {
  PlayerController& player = ReadyPlayer();
  ActionManager::OnAiming(true);
  EXPECT_TRUE(player.ricochetLineController->isLineRendererEnabled);
  ActionManager::OnAiming(false);
  EXPECT_FALSE(player.ricochetLineController->isLineRendererEnabled);
  ActionManager::OnAiming(true);
  // Setting off hides the preview although aiming was never switched off.
  ActionManager::OnMovingStarted();
  EXPECT_FALSE(player.ricochetLineController->isLineRendererEnabled);

  player.TakeDamage(50.0f, Engine::Vector3::Zero());
  ActionManager::OnAiming(true);
  EXPECT_FALSE(player.ricochetLineController->isLineRendererEnabled);
}

TEST_F(PlayerTest, DestroyingTheCharacterKillsEveryTween) {
  PlayerController& player = ReadyPlayer();
  Engine::GameObject& other = Engine::GameObject::Create("Other");
  // Belongs to an unrelated object and lasts ten seconds, so within these few frames only a global
  // kill can end it.
  Engine::Tweening::Tween tween = Engine::Tweening::DOMoveX(other.GetTransform(), 5.0f, 10.0f);
  Frames(1);
  ASSERT_TRUE(tween.IsActive());
  Engine::Object::Destroy(player.GetGameObject());
  Frames(1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(Engine::Tweening::DOTween::TotalActiveTweens(), 0);
  // Its handlers left the hub with it.
  ActionManager::OnAmmoPickup();
  // The trace still listens, so a handler left behind by the destroyed character would show up as
  // a shot.
  ActionManager::OnShootButtonPressed();
  EXPECT_EQ(trace->shots, 0);
}

// The walk to the exit.
class WalkTest : public PlayerTest {
 protected:
  // The floor and the exit come after the base setup, which starts from fresh engine state. The
  // exit lies 8 units ahead, inside the floor's 20.
  void SetUp() override {
    PlayerTest::SetUp();
    Floor();
    exit_ = &Engine::GameObject::Create("Exit");
    exit_->GetTransform().SetPosition({0.0f, 0.0f, 8.0f});
  }
  void AnnounceExit() { ActionManager::OnExitPointInitiated(&exit_->GetTransform()); }

  Engine::GameObject* exit_ = nullptr;
};

TEST_F(WalkTest, WalksToTheExitOnceAllEnemiesAreDeadAndArrivesOnce) {
  PlayerController& player = ReadyPlayer();
  auto* agent = player.GetComponent<Engine::NavMeshAgent>();
  EXPECT_FALSE(agent->IsEnabled());
  AnnounceExit();
  ActionManager::OnAllEnemiesAreDead();
  // The walk starts inside the event call, before another frame runs.
  EXPECT_TRUE(agent->IsEnabled());
  EXPECT_EQ(trace->movingStarted, 1);
  EXPECT_FLOAT_EQ(player.animator->GetFloat("Speed"), 1.0f);

  std::int32_t frames = 0;
  // The cap of 600 frames, ten seconds of play, turns a walk that never arrives into a failure
  // instead of an endless loop.
  while (trace->movingFinished == 0 && frames < 600) {
    Frames(1);
    ++frames;
  }
  ASSERT_EQ(trace->movingFinished, 1);
  // Arrival is within one unit of the exit, not at it.
  const float left = (exit_->GetTransform().Position() - player.GetTransform().Position()).Magnitude();
  EXPECT_LT(left, 1.0f);
  // The lower bound shows that the walk ends soon after the distance drops below one unit.
  EXPECT_GT(left, 0.8f);
  // Two more seconds within arrival range must not announce the arrival again.
  Frames(120);
  EXPECT_EQ(trace->movingFinished, 1);
}

TEST_F(WalkTest, ADeadCharacterDoesNotWalk) {
  PlayerController& player = ReadyPlayer();
  AnnounceExit();
  player.TakeDamage(50.0f, Engine::Vector3::Zero());
  ActionManager::OnAllEnemiesAreDead();
  // Five seconds would show any late start. The exit is known here, so only death holds the
  // character back.
  Frames(300);
  EXPECT_EQ(trace->movingStarted, 0);
  EXPECT_EQ(trace->movingFinished, 0);
}

TEST_F(WalkTest, WithoutAnExitTheWalkEndsWhereTheCharacterStands) {
  ReadyPlayer();
  // With no exit announced the character's own position is the goal, so the walk still starts and
  // finishes once each.
  ActionManager::OnAllEnemiesAreDead();
  EXPECT_TRUE(Logged("No exit point was announced"));
  Frames(2);
  EXPECT_EQ(trace->movingStarted, 1);
  EXPECT_EQ(trace->movingFinished, 1);
}

}  // namespace
}  // namespace CombatTesting
