// Enemies: health scaled by the level, hit feedback, the alarm walk towards the player and
// its marks, melee attacks driven by the attack clip's animation events, death as a
// ragdoll whose mesh dissolves, idle gestures and roaming, and the waypoint patrol.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/Enemy/EnemyAnimatorListener.h"
#include "Game/Game/Level/Enemy/MovingEnemy.h"
#include "Platform/Engine/AI/NavMeshAgent.h"
#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Physics/CapsuleCollider.h"
#include "Platform/Engine/Physics/Collider.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Rendering/ParticleSystem.h"
#include "Platform/Engine/Rendering/Renderer.h"
#include "Platform/Engine/Rendering/SpriteRenderer.h"
#include "Platform/Engine/UI/Image.h"
#include "tests/Game/Combat/Character/PlayTestSupport.h"

namespace CombatTesting {
namespace {

// Steps enemies through game time and checks their fields, their animator's trigger history and
// the events collected in trace. Most enemy tests start from Scene, which spawns the character and
// one enemy, lets a frame pass and then announces the settings that scale health. Tests that need
// two enemies, or a flag set before the first frame, repeat those steps themselves. The patrol
// fixture at the end adds no floor, character or settings and drives a waypoint walker on its own.
class EnemyTest : public PlayTest {
 protected:
  // An override replaces the base fixture's set-up, so it has to call that one explicitly before
  // laying the floor.
  void SetUp() override {
    PlayTest::SetUp();
    Floor();
  }

  // The character at the origin and an enemy, both past their first frame, the level's
  // settings announced.
  Enemy& Scene(Engine::Vector3 enemyAt, float enemyHp = 1.0f) {
    player_ = &SpawnPlayer();
    Enemy& enemy = SpawnEnemy(enemyAt);
    Frames(1);
    // enemyHp multiplies a base health of 100: 1.0 leaves 100, 1.5 makes 150.
    Settings(enemyHp, 1.0f, 5, 2);
    return enemy;
  }

  // Counts over the whole recorded history, so a trigger fired twice counts as two even if the
  // animator has long moved on.
  static std::int32_t TriggerCount(const Engine::Animator& animator, const std::string& name) {
    const auto& history = animator.TriggerHistory();
    return static_cast<std::int32_t>(std::count(history.begin(), history.end(), name));
  }

  // Null until a test calls Scene or spawns the character itself.
  PlayerController* player_ = nullptr;
};

TEST_F(EnemyTest, HealthIsScaledByTheLevelAndAHitShowsTheBarAndAlarmsHalfASecondLater) {
  Enemy& enemy = Scene({0.0f, 0.0f, 12.0f}, 1.5f);
  EXPECT_FLOAT_EQ(enemy.maxHealth, 150.0f);
  EXPECT_FLOAT_EQ(enemy.currentHealth, 150.0f);
  EXPECT_FLOAT_EQ(enemy.healthBar->FillAmount(), 1.0f);
  EXPECT_FALSE(enemy.healthBarObject->ActiveSelf());

  // 100 of 150 leaves 50, so the bar has to settle at 50 / 150 = 1/3. The direction along +z is
  // what the particle must face.
  enemy.TakeDamage(100.0f, {0.0f, 0.0f, 1.0f});
  // damageDealt and damaged are filled side by side: the same index in both belongs to the same
  // hit.
  ASSERT_EQ(trace->damageDealt.size(), 1u);
  EXPECT_FLOAT_EQ(trace->damageDealt[0], 100.0f);
  EXPECT_EQ(trace->damaged[0], &enemy.GetGameObject());
  EXPECT_FLOAT_EQ(enemy.currentHealth, 50.0f);
  EXPECT_TRUE(enemy.healthBarObject->ActiveSelf());
  EXPECT_EQ(enemy.deathParticle->PlayCount(), 1);
  ExpectNear(enemy.deathParticle->GetTransform().Forward(), {0.0f, 0.0f, 1.0f});
  EXPECT_EQ(TriggerCount(*enemy.animator, "Hit"), 1);

  // Long enough for the bar to finish sliding to its new value, yet short of the half second after
  // which the alarm comes. The next step brings the total to 0.55 s.
  RunSeconds(0.3f);
  EXPECT_NEAR(enemy.healthBar->FillAmount(), 1.0f / 3.0f, 1e-4f);
  EXPECT_FALSE(enemy.alarmMark->ActiveSelf());
  RunSeconds(0.25f);
  // Alarmed: the mark shows and the agent heads for the character.
  EXPECT_TRUE(enemy.alarmMark->ActiveSelf());
  auto* agent = enemy.GetComponent<Engine::NavMeshAgent>();
  ASSERT_TRUE(agent->HasPath());
  ExpectNear(agent->Destination(), player_->GetTransform().Position(), 1e-3f);
  EXPECT_GE(enemy.currentMoveDuration, 1.0f);
  EXPECT_LE(enemy.currentMoveDuration, 2.0f);
}

TEST_F(EnemyTest, TheAlarmWalkEndsWithAQuestionMarkAtANewSpot) {
  Enemy& enemy = Scene({0.0f, 0.0f, 12.0f});
  enemy.MoveToPlayer();
  // The length of the walk varies between 1 and 2 s, so the test reads it from the enemy instead
  // of assuming a value.
  const float walk = enemy.currentMoveDuration;
  RunSeconds(0.5f);
  EXPECT_GT(enemy.animator->GetFloat("Speed"), 0.0f);
  EXPECT_FALSE(enemy.isIdling);
  // Together with the 0.5 s above this ends half a second after the walk does.
  RunSeconds(walk);  // the walk is over
  const Engine::Vector3 stopped = enemy.GetTransform().Position();
  // Bounds on both sides: it walked more than one unit, but the time ran out before it reached the
  // character at the origin.
  EXPECT_LT(stopped.z, 12.0f - 1.0f);
  EXPECT_GT(stopped.z, 1.5f);
  EXPECT_FALSE(enemy.alarmMark->ActiveSelf());
  EXPECT_TRUE(enemy.questionMark->ActiveSelf());
  // The place where the walk ended becomes the enemy's new home position.
  ExpectNear(enemy.spawnPosition, stopped, 0.1f);
  RunSeconds(0.5f);
  ExpectNear(enemy.GetTransform().Position(), stopped, 1e-3f);
  EXPECT_FLOAT_EQ(enemy.animator->GetFloat("Speed"), 0.0f);
  RunSeconds(1.5f);  // four pops and a shrink
  EXPECT_FALSE(enemy.questionMark->ActiveSelf());
}

TEST_F(EnemyTest, AttacksThroughTheAttackClipsEventsUntilTheCharacterDies) {
  Enemy& enemy = Scene({0.0f, 0.0f, 1.2f});
  // At 10 damage a hit, 30 health lasts exactly three hits, which the counts below rely on.
  player_->health = 30;
  // Limits the waiting loop below to 10 s, so an enemy that never kills makes the test fail
  // instead of hang.
  const float started = Engine::Time::ScaledTime();
  Frames(1);
  EXPECT_TRUE(enemy.isAttacking);
  EXPECT_FALSE(enemy.canMove);
  EXPECT_EQ(TriggerCount(*enemy.animator, "Attack"), 1);

  // An attacking enemy cannot be alarmed.
  enemy.MoveToPlayer();
  EXPECT_FALSE(enemy.alarmMark->ActiveSelf());

  // Stops just before the clip's hit moment: starting the attack alone must not hurt anyone.
  RunSeconds(0.45f);
  EXPECT_TRUE(trace->enemyHits.empty());
  RunSeconds(0.15f);  // the clip's hit moment at 0.5 s
  ASSERT_EQ(trace->enemyHits.size(), 1u);
  EXPECT_FLOAT_EQ(trace->enemyHits[0], 10.0f);
  ExpectNear(trace->enemyHitPositions[0], enemy.GetTransform().Position());
  EXPECT_EQ(player_->health, 20);
  EXPECT_TRUE(Logged("Attack"));

  RunSeconds(0.45f);  // the clip's end: the enemy may move, and attacks again
  EXPECT_GE(TriggerCount(*enemy.animator, "Attack"), 2);

  while (trace->playerDead == 0 && Engine::Time::ScaledTime() - started < 10.0f) Frames(1);
  EXPECT_EQ(trace->playerDead, 1);
  EXPECT_EQ(trace->enemyHits.size(), 3u);
  EXPECT_EQ(player_->health, 0);
  // Later hits of the clip find a dead character.
  RunSeconds(3.0f);
  EXPECT_EQ(player_->health, 0);
  EXPECT_EQ(trace->playerDead, 1);
}

TEST_F(EnemyTest, DiesOnceAsARagdollAndItsMeshDissolvesTwoSecondsLater) {
  Enemy& enemy = Scene({0.0f, 0.0f, 10.0f});
  // The dissolve leaves a renderer without a material in place, so the mesh needs one to be
  // removed later.
  enemy.meshRenderer->SetSharedMaterial(Engine::Material::Create("EnemySkin"));
  // Follows the mesh's own object, because the enemy's object outlives it.
  Engine::Ref<Engine::GameObject> mesh = &enemy.meshRenderer->GetGameObject();

  // More than the 100 health it has. No frame passes before the checks below, so death must take
  // full effect inside this call.
  enemy.TakeDamage(250.0f, {2.0f, 0.0f, 0.0f});
  EXPECT_TRUE(enemy.IsDead());
  ASSERT_EQ(trace->enemyDeaths.size(), 1u);
  EXPECT_EQ(trace->enemyDeaths[0].Get(), &enemy);
  EXPECT_EQ(SoundCount("Die"), 1);
  EXPECT_FALSE(enemy.enemyCollider->IsEnabled());
  EXPECT_FALSE(enemy.animator->IsEnabled());
  EXPECT_FALSE(enemy.GetComponent<Engine::NavMeshAgent>()->IsEnabled());
  EXPECT_FALSE(enemy.healthBarObject->ActiveSelf());
  EXPECT_FALSE(enemy.alarmMark->ActiveSelf());
  EXPECT_FALSE(enemy.questionMark->ActiveSelf());
  // Physics takes over the body: the parts turn dynamic with their colliders on, while the
  // animator, the agent and the main collider are off.
  ASSERT_EQ(enemy.ragdollRigidbodies.size(), 2u);
  for (const auto& body : enemy.ragdollRigidbodies) {
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->GetComponent<Engine::Collider>()->IsEnabled());
  }
  // Gives physics time to step, after which the parts move along +x, the direction of the killing
  // hit.
  Frames(2);
  for (const auto& body : enemy.ragdollRigidbodies) EXPECT_GT(body->Velocity().x, 0.0f);

  // A corpse is not hurt again, does not die again and shows no marks.
  enemy.TakeDamage(50.0f, {1.0f, 0.0f, 0.0f});
  enemy.Die({1.0f, 0.0f, 0.0f});
  enemy.MoveToPlayer();
  enemy.ShowQuestionMark();
  EXPECT_EQ(trace->enemyDeaths.size(), 1u);
  // Still one entry: the hit on the corpse was not even reported as damage.
  EXPECT_EQ(trace->damageDealt.size(), 1u);
  EXPECT_FALSE(enemy.questionMark->ActiveSelf());
  EXPECT_FALSE(enemy.alarmMark->ActiveSelf());

  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(enemy.shadowRenderer->GetColor().a, 0.0f);
  EXPECT_FALSE(enemy.shadowRenderer->IsEnabled());

  // The total is now about 1.93 s after the death, just short of the start. The following steps
  // reach about 2.13 s, 2.93 s and 3.53 s.
  RunSeconds(1.6f);  // 2 s after the death the dissolve begins
  auto material = enemy.meshRenderer->GetMaterial();
  ASSERT_TRUE(mesh);
  EXPECT_FALSE(material->HasProperty("_DissolveAmount"));
  RunSeconds(0.2f);
  EXPECT_TRUE(material->HasProperty("_DissolveAmount"));
  RunSeconds(0.8f);
  // About 0.93 s into a burn of 1.5 s, well past the 0.3 asked for and not yet complete.
  EXPECT_GT(material->GetFloat("_DissolveAmount"), 0.3f);
  ASSERT_TRUE(mesh);
  RunSeconds(0.6f);
  EXPECT_FALSE(mesh);  // removed when the dissolve completed, 3.5 s after the death
  EXPECT_TRUE(Engine::Ref<Enemy>(&enemy));  // the enemy's object stays
}

TEST_F(EnemyTest, HiddenEnemiesAreNeverSentTowardsThePlayerButStillTakeDamage) {
  Enemy& enemy = Scene({0.0f, 0.0f, 10.0f});
  // Set after Scene, so the enemy is otherwise an ordinary one that has received its settings.
  enemy.state = EnemyState::hidden;
  enemy.MoveToPlayer();
  enemy.TakeDamage(10.0f, Engine::Vector3::Zero());
  // Outlasts the half second after which a hit would alarm a visible enemy.
  RunSeconds(1.0f);
  EXPECT_FALSE(enemy.alarmMark->ActiveSelf());
  EXPECT_FALSE(enemy.GetComponent<Engine::NavMeshAgent>()->HasPath());
  EXPECT_FLOAT_EQ(enemy.currentHealth, 90.0f);
  // No direction, no death particle.
  EXPECT_EQ(enemy.deathParticle->PlayCount(), 0);
}

TEST_F(EnemyTest, IdleEnemiesGestureAndStopGesturingOnceAlarmed) {
  Enemy& enemy = Scene({0.0f, 0.0f, 12.0f});
  RunSeconds(15.5f);
  EXPECT_GE(TriggerCount(*enemy.animator, "Gesture"), 1);
  enemy.MoveToPlayer();
  // The alarm fires Idle once to break off a gesture that may be running.
  EXPECT_EQ(TriggerCount(*enemy.animator, "Idle"), 1);
  const std::int32_t before = TriggerCount(*enemy.animator, "Gesture");
  // Longer than the 15.5 s in which a gesture had to appear above, so an unchanged count means
  // gesturing has stopped.
  RunSeconds(20.0f);
  EXPECT_EQ(TriggerCount(*enemy.animator, "Gesture"), before);
}

TEST_F(EnemyTest, RoamingEnemiesWanderWithinTheirRadius) {
  player_ = &SpawnPlayer();
  Enemy& enemy = SpawnEnemy({5.0f, 0.0f, 10.0f});
  // Has to be set before the first frame, which is why this test does not use Scene.
  enemy.roaming = true;
  Frames(1);
  const Engine::Vector3 spawn = enemy.spawnPosition;
  bool moved = false;
  // Twenty seconds at 60 frames a second, with the radius checked on every frame rather than only
  // at the end.
  for (int i = 0; i < 20 * 60; ++i) {
    Frames(1);
    const Engine::Vector3 at = enemy.GetTransform().Position();
    // Measured on the ground plane; a difference in height does not count.
    const float away = Engine::Vector3(at.x - spawn.x, 0.0f, at.z - spawn.z).Magnitude();
    EXPECT_LE(away, enemy.roamingRadius + 1e-3f);
    // Latches once the enemy has been clearly away from its spot, since it may be back there when
    // the loop ends.
    moved = moved || away > 0.2f;
  }
  EXPECT_TRUE(moved);
}

TEST_F(EnemyTest, EveryEnemyOfTheLevelIsScaledOnce) {
  player_ = &SpawnPlayer();
  Enemy& a = SpawnEnemy({3.0f, 0.0f, 10.0f});
  Enemy& b = SpawnEnemy({-3.0f, 0.0f, 10.0f});
  Frames(1);
  Settings(2.0f, 1.0f, 5, 0);
  // 100 x 2 = 200; scaling the same enemy a second time would give 400.
  EXPECT_FLOAT_EQ(a.currentHealth, 200.0f);
  EXPECT_FLOAT_EQ(b.currentHealth, 200.0f);
  // Only its own death disables an enemy's agent.
  a.TakeDamage(500.0f, Engine::Vector3::Zero());
  EXPECT_FALSE(a.GetComponent<Engine::NavMeshAgent>()->IsEnabled());
  EXPECT_TRUE(b.GetComponent<Engine::NavMeshAgent>()->IsEnabled());
  EXPECT_FALSE(b.IsDead());
}

// The waypoint patrol.
class PatrolTest : public PlayTest {
 protected:
  // Both components sit on one object, as the patrol has to stop when the Enemy beside it dies.
  // The waypoints are filled in before the first frame runs.
  MovingEnemy& Patroller(std::vector<Engine::Vector3> waypoints) {
    Engine::GameObject& obj = Engine::GameObject::Create("Patroller");
    obj.AddComponent<Enemy>();
    auto& patrol = obj.AddComponent<MovingEnemy>();
    patrol.isMoving = true;
    patrol.waypoints = std::move(waypoints);
    return patrol;
  }
};

TEST_F(PatrolTest, OneWaypointIsWalkedToAndKept) {
  MovingEnemy& patrol = Patroller({{2.0f, 0.0f, 0.0f}});
  RunSeconds(1.5f);
  ExpectNear(patrol.GetTransform().Position(), {2.0f, 0.0f, 0.0f}, 0.1f);
  RunSeconds(5.0f);
  ExpectNear(patrol.GetTransform().Position(), {2.0f, 0.0f, 0.0f}, 0.1f);
  // With a single waypoint the index must stay at 0 and not run past the end of the list.
  EXPECT_EQ(patrol.currentWaypointIndex, 0);
  // It turned towards its way.
  EXPECT_GT(patrol.GetTransform().Forward().x, 0.9f);
}

TEST_F(PatrolTest, GoesRoundItsWaypointsAndStopsAtDeath) {
  MovingEnemy& patrol = Patroller({{2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 2.0f}});
  RunSeconds(1.2f);
  ExpectNear(patrol.GetTransform().Position(), {2.0f, 0.0f, 0.0f}, 0.1f);
  // At 3.3 s in total the patrol has switched to the second waypoint and is on its way along z.
  RunSeconds(1.5f + 0.6f);
  EXPECT_EQ(patrol.currentWaypointIndex, 1);
  EXPECT_GT(patrol.GetTransform().Position().z, 0.5f);

  patrol.GetComponent<Enemy>()->Die(Engine::Vector3::Zero());
  EXPECT_FALSE(patrol.isMoving);
  // Taken after the death; the tight tolerance below allows no drift at all in the next 3 s.
  const Engine::Vector3 at = patrol.GetTransform().Position();
  RunSeconds(3.0f);
  ExpectNear(patrol.GetTransform().Position(), at, 1e-5f);
}

TEST_F(PatrolTest, AFastPatrolNeverSwingsAroundItsWaypoint) {
  MovingEnemy& patrol = Patroller({{1.0f, 0.0f, 0.0f}});
  // At 60 frames a second a step would be 100 / 60 = 1.67 units, more than the 1 unit to the
  // waypoint. Unless the step is cut short there, the walker would jump past it and back.
  patrol.speed = 100.0f;  // far more than the waypoint's tolerance per frame
  Frames(3);
  ExpectNear(patrol.GetTransform().Position(), {1.0f, 0.0f, 0.0f}, 0.1f);
}

}  // namespace
}  // namespace CombatTesting
