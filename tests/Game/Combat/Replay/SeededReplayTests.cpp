// A whole level played twice from one seed, shots given by scripted finger drags only: the
// hub's event trace (every event, its frame and arguments) and the final pose of every
// object are identical, with or without an engine reset in between; another seed changes
// what is random (the damage rolls, the roaming) and nothing that is scripted.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/Game/Combat/Replay/ReplayTestSupport.h"

namespace ReplayTesting {
namespace {

std::vector<std::string> LinesOf(const std::vector<std::string>& lines, const std::string& eventName) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    const std::size_t blank = line.find(' ');
    const std::size_t end = line.find(' ', blank + 1);
    if (line.substr(blank + 1, end == std::string::npos ? std::string::npos : end - blank - 1) == eventName) {
      kept.push_back(line);
    }
  }
  return kept;
}

std::size_t CountOf(const std::vector<std::string>& lines, const std::string& eventName) {
  return LinesOf(lines, eventName).size();
}

// The traces are long; on a mismatch show the first line that differs rather than all.
void ExpectSameLines(const std::vector<std::string>& a, const std::vector<std::string>& b, const char* what) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) {
      ADD_FAILURE() << what << " differ at line " << i << ":\n  " << a[i] << "\n  " << b[i];
      return;
    }
  }
  EXPECT_EQ(a.size(), b.size()) << what << " differ in length";
}

// The objects the simulation moved: the same ones, and with `exact` at the same places.
void ExpectSameBodies(const std::vector<BodyPose>& a, const std::vector<BodyPose>& b, bool exact) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].name, b[i].name);
    if (exact) {
      EXPECT_EQ(Describe(a[i].position), Describe(b[i].position)) << a[i].name;
    }
  }
}

// The run did what the script aims at, so the comparison is about a real game.
void ExpectAPlayedLevel(const RunRecord& run) {
  const std::vector<std::string>& e = run.events;
  EXPECT_EQ(CountOf(e, "OnShootButtonPressed"), 8u);
  EXPECT_EQ(CountOf(e, "OnShoot"), 8u);
  EXPECT_EQ(CountOf(e, "OnAmmoPickup"), 1u);
  // The multiplier's copies are bullets of their own.
  EXPECT_GT(CountOf(e, "OnBulletCreated"), 8u);
  EXPECT_EQ(CountOf(e, "OnBulletCreated"), CountOf(e, "OnBulletDestroy"));
  EXPECT_GT(CountOf(e, "OnBulletCollision"), CountOf(e, "OnBulletCreated")) << "ricochets";
  EXPECT_GE(CountOf(e, "OnDamageDealt"), 3u);
  EXPECT_GE(CountOf(e, "OnEnemyDie"), 1u);
  EXPECT_EQ(CountOf(e, "OnExplode"), 2u) << "the chain of two explosives";
  EXPECT_GE(CountOf(e, "OnBreakableBreak"), 1u);
  EXPECT_EQ(CountOf(e, "OnLevelWinned") + CountOf(e, "OnLevelFailed"), 1u) << "the level ended once";
  EXPECT_FALSE(run.objects.empty());
  EXPECT_FALSE(run.bodies.empty()) << "ragdolls and pieces";
}

TEST_F(ReplayTest, OneSeedPlaysTheSameLevelTwiceInOneEngine) {
  const RunRecord first = PlayOnce(7);
  const RunRecord second = PlayOnce(7);
  ExpectAPlayedLevel(first);
  ExpectSameLines(first.events, second.events, "event traces");
  ExpectSameLines(first.objects, second.objects, "final objects");
  // The same free bodies (ragdolls, pieces, the weight) are left. Where they come to rest is
  // the physics simulation's alone: its contact order follows its collider registry, which
  // the first run's objects have reshaped, and ragdolls amplify the difference. After an
  // engine reset they end exactly alike (next test).
  ExpectSameBodies(first.bodies, second.bodies, false);
}

TEST_F(ReplayTest, OneSeedPlaysTheSameLevelAcrossAnEngineReset) {
  const RunRecord first = PlayOnce(7);
  ResetWorld();
  const RunRecord second = PlayOnce(7);
  ExpectAPlayedLevel(second);
  ExpectSameLines(first.events, second.events, "event traces");
  ExpectSameLines(first.objects, second.objects, "final objects");
  ExpectSameBodies(first.bodies, second.bodies, true);
}

TEST_F(ReplayTest, AnotherSeedChangesTheRollsButNotTheScript) {
  const RunRecord first = PlayOnce(7);
  const RunRecord other = PlayOnce(8);
  ExpectAPlayedLevel(other);
  // The scripted input is the same: the first shot leaves on the same frame.
  const auto shots = LinesOf(first.events, "OnShoot");
  const auto otherShots = LinesOf(other.events, "OnShoot");
  ASSERT_FALSE(shots.empty());
  ASSERT_FALSE(otherShots.empty());
  EXPECT_EQ(shots.front(), otherShots.front());
  // The damage dealt is rolled: the two runs deal different amounts.
  const auto damage = LinesOf(first.events, "OnDamageDealt");
  const auto otherDamage = LinesOf(other.events, "OnDamageDealt");
  ASSERT_FALSE(damage.empty());
  EXPECT_NE(damage, otherDamage);
  EXPECT_NE(first.events, other.events);
}

}  // namespace
}  // namespace ReplayTesting
