// Navigation: shortest paths around carved obstacles and along the floor's corners, partial
// paths, sampling, and agents walking their paths on the frame loop.

#include <cmath>
#include <string>
#include <vector>

#include "Platform/Engine/AI/NavMesh.h"
#include "Platform/Engine/AI/NavMeshAgent.h"
#include "Platform/Engine/AI/NavMeshObstacle.h"
#include "tests/Engine/PhysicsTestSupport.h"

namespace Velmarin::Testing {
namespace {

using Engine::NavMesh;
using Engine::NavMeshAgent;
using Engine::NavMeshPath;
using Engine::NavMeshPathStatus;
using Engine::Vector3;

// Around a 2 x 2 box grown by the radius 0.5 (a 3 x 3 square) from x = -5 to x = 5: to a
// corner sqrt(3.5^2 + 1.5^2), along a side 3, from the other corner the same again.
const float AroundTheBox = 2.0f * std::sqrt(3.5f * 3.5f + 1.5f * 1.5f) + 3.0f;

// Each test gets a fresh 20 x 20 floor centred on the origin. The expected numbers below also rest
// on the default agent radius of 0.5, which no test here sets except the reset test. A test that
// wants another floor has to call NavMesh::Clear first, since areas add up.
class Navigation : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    NavMesh::AddWalkableArea(-10, -10, 10, 10);
  }
  static NavMeshAgent& Agent(const std::string& name, Vector3 at) {
    return Place(name, at).AddComponent<NavMeshAgent>();
  }
  // Runs frames until the agent has arrived and stopped (at most `limit`); returns how many.
  static int WalkUntilArrived(NavMeshAgent& agent, int limit, float* travelled = nullptr) {
    // Read before the first frame, so that the first frame's move counts too.
    Vector3 last = agent.GetTransform().Position();
    for (int frame = 1; frame <= limit; ++frame) {
      Engine::Player::Tick();
      const Vector3 now = agent.GetTransform().Position();
      // The moves are added to what the caller passes in, which must therefore start at 0.
      if (travelled) *travelled += (now - last).Magnitude();
      last = now;
      // HasPath has to be asked as well: without a path RemainingDistance is 0 and the velocity
      // zero, which would look like an arrival. The velocity check keeps an agent that is within
      // the stopping distance but still moving from counting as arrived.
      if (agent.HasPath() && agent.RemainingDistance() <= agent.StoppingDistance() + 1e-5f &&
          agent.Velocity() == Vector3::Zero()) {
        return frame;
      }
    }
    // Running out of frames gives -1, so the callers' check for more than 0 fails instead of
    // passing on an unfinished walk.
    return -1;
  }
};

TEST_F(Navigation, PathAroundACarvedBox) {
  // The arguments are the centre and the full size: the box covers -1 to 1 on x and z, and grown
  // by the radius -1.5 to 1.5.
  NavMesh::AddObstacle({0, 0, 0}, {2, 2, 2});
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_EQ(path.corners.size(), 4u);
  ExpectVectorNear(path.corners[0], {-5, 0, 0});
  // The way round at z = +1.5 is exactly as long. The test pins the choice of the negative side,
  // and the agent test's first steering target relies on the same choice.
  ExpectVectorNear(path.corners[1], {-1.5f, 0, -1.5f});
  ExpectVectorNear(path.corners[2], {1.5f, 0, -1.5f});
  ExpectVectorNear(path.corners[3], {5, 0, 0});
  EXPECT_NEAR(path.Length(), AroundTheBox, 1e-4f);

  // At z = 3 the line passes 1.5 clear of the grown box. The path object is used again, so its old
  // four corners must be replaced, not added to.
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 3}, {5, 0, 3}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.corners.size(), 2u) << "a free line is straight";
  EXPECT_NEAR(path.Length(), 10.0f, 1e-5f);

  // A turned box: its footprint is a square turned 45 degrees, 1 from the centre to each
  // side's middle; grown by 0.5 and with its corners kept 0.5 away: the path passes the
  // grown corner at (0, -1.5 sqrt2) ... and is never closer than 0.5 to the box.
  NavMesh::Clear();
  // Clear removed the floor along with the obstacle, so the floor has to be laid again.
  NavMesh::AddWalkableArea(-10, -10, 10, 10);
  NavMesh::AddObstacle({0, 0, 0}, {2, 2, 2}, Engine::Quaternion::Euler(0, 45, 0));
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
  for (const Vector3& c : path.corners) {
    // The distance from a point to the turned box's footprint.
    const float u = std::fabs(c.x + c.z) / std::sqrt(2.0f) - 1.0f;
    // u and v are the distances past the box's faces along its own two axes, negative between the
    // faces. For (0, 0, -1.5 sqrt2) both are 2.1213 / 1.4142 - 1 = 0.5.
    const float v = std::fabs(c.x - c.z) / std::sqrt(2.0f) - 1.0f;
    // Clamping at 0 leaves one axis to count beside a face, while past a corner both count: 0.5
    // and 0.5 give a gap of 0.707.
    const float gap = std::sqrt(std::max(u, 0.0f) * std::max(u, 0.0f) + std::max(v, 0.0f) * std::max(v, 0.0f));
    EXPECT_GE(gap, 0.5f - 1e-4f);
  }
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(Navigation, PathBendsAtTheInnerCornerOfAnLShapedFloor) {
  NavMesh::Clear();
  NavMesh::AddWalkableArea(0, 0, 10, 2);
  // The two strips share the square from (0, 0) to (2, 2) and together form the L, whose inner
  // corner is (2, 2).
  NavMesh::AddWalkableArea(0, 0, 2, 10);
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({9, 0, 1}, {1, 0, 9}, NavMesh::AllAreas, path));
  ASSERT_EQ(path.corners.size(), 3u);
  // The path touches the floor's corner itself: the radius grows obstacles but does not shrink the
  // floor's outline.
  ExpectVectorNear(path.corners[1], {2, 0, 2});
  // Each leg spans 7 on one axis and 1 on the other, so it is sqrt(49 + 1) long.
  EXPECT_NEAR(path.Length(), 2.0f * std::sqrt(50.0f), 1e-4f);
}

TEST_F(Navigation, AnUnreachableTargetGivesAPartialPath) {
  // A wall across the whole floor at x = 0 (grown to x = -1 .. 1).
  NavMesh::AddObstacle({0, 0, 0}, {1, 2, 21});
  NavMeshPath path;
  // A partial path still returns true, so a caller that must reach the target has to look at the
  // status too.
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ASSERT_EQ(path.corners.size(), 2u);
  // The path ends at the reachable point nearest the target, on the near side of the grown wall: x
  // = -0.5 - 0.5 = -1.
  ExpectVectorNear(path.corners.back(), {-1, 0, 0}, 1e-3f);

  // x = 30 lies 20 beyond the floor's edge. Unlike a blocked target, a target this far off fails
  // the call.
  EXPECT_FALSE(NavMesh::CalculatePath({-5, 0, 0}, {30, 0, 0}, NavMesh::AllAreas, path)) << "too far from the mesh";
  // A failed call also overwrites the status, which was PathPartial from the call before.
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  // Both points are on free floor left of the wall, so the empty mask alone makes this fail.
  EXPECT_FALSE(NavMesh::CalculatePath({-5, 0, 0}, {-6, 0, 0}, 0, path)) << "no area in the mask";
}

TEST_F(Navigation, SamplePositionFindsTheNearestFreePoint) {
  NavMesh::AddObstacle({0, 0, 0}, {2, 2, 2});
  // The fields at and distance only matter when hit is true; a miss leaves them unchecked.
  struct Case {
    const char* what;
    Vector3 from;
    float maxDistance;
    bool hit;
    Vector3 at;
    float distance;
  };
  // Distances are measured in three dimensions, so 1.5 above the floor counts as 1.5. Inside the
  // box the start is 0.2 off centre to make one side the nearest: the grown side at z = 1.5 is 1.5
  // - 0.2 = 1.3 away.
  const Case cases[] = {
      {"on the floor", {3, 0, 3}, 0.1f, true, {3, 0, 3}, 0.0f},
      {"above the floor", {3, 1.5f, 3}, 2.0f, true, {3, 0, 3}, 1.5f},
      {"beyond the edge", {12, 0, 0}, 3.0f, true, {10, 0, 0}, 2.0f},
      {"beyond the edge, too far", {12, 0, 0}, 1.0f, false, {}, 0.0f},
      {"inside the carved box", {0, 0, 0.2f}, 5.0f, true, {0, 0, 1.5f}, 1.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.from, hit, c.maxDistance, NavMesh::AllAreas), c.hit);
    // The return value and the flag in the hit must agree, on a miss as well.
    EXPECT_EQ(hit.hit, c.hit);
    if (c.hit) {
      ExpectVectorNear(hit.position, c.at);
      EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
  }
  EXPECT_TRUE(NavMesh::IsWalkable({3, 0, 3}));
  // x = 1.2 is outside the box itself, which ends at 1, but inside its grown side at 1.5.
  EXPECT_FALSE(NavMesh::IsWalkable({1.2f, 0, 0})) << "within the radius of the box";
}

TEST_F(Navigation, ObstacleComponentsCarveWhileEnabled) {
  auto& obstacle = Place("Crate", {0, 0, 0}).AddComponent<Engine::NavMeshObstacle>();
  // No frame runs between this and the path call, so a component's changes must reach the mesh
  // without waiting for a tick. The same holds for every change below.
  obstacle.SetSize({2, 2, 2});
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_NEAR(path.Length(), AroundTheBox, 1e-4f);
  obstacle.SetEnabled(false);
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_NEAR(path.Length(), 10.0f, 1e-5f) << "a broken crate opens the way";
  obstacle.SetEnabled(true);
  // At z = 5 the grown hole covers z = 3.5 to 6.5, which leaves the straight line at z = 0 free.
  obstacle.GetTransform().SetPosition({0, 0, 5});
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_NEAR(path.Length(), 10.0f, 1e-5f) << "the hole follows the obstacle";
  obstacle.SetShape(Engine::NavMeshObstacleShape::Capsule);
  obstacle.SetRadius(1.0f);
  EXPECT_FALSE(NavMesh::IsWalkable({0, 0, 3.6f})) << "a disc of 1 grown by 0.5";
  // From the centre at z = 5 this point is 1.8 away, outside the grown disc of 1.5; the point
  // before it is 1.4 away, inside.
  EXPECT_TRUE(NavMesh::IsWalkable({0, 0, 3.2f}));
}

TEST_F(Navigation, CollidersAreCarvedWhereTheyStandInTheAgentsWay) {
  // Its top face is at -0.5 + 0.5 = 0, level with the walkable area, so it is ground and not an
  // obstacle.
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Box("Wall", {0, 1, 0}, {2, 2, 2});
  // The top is only 0.1 above the floor, low enough for agents to walk over.
  Box("Rug", {0, 0.05f, 5}, {4, 0.1f, 4});
  Box("Lamp", {0, 3.5f, -5}, {1, 1, 1});  // above the agents' heads
  // The result is the number of colliders carved, here the wall alone. Its footprint is the 2 x 2
  // box of the other tests, hence the same path length.
  EXPECT_EQ(NavMesh::CarveColliders(), 1);
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_NEAR(path.Length(), AroundTheBox, 1e-4f);
}

// ---------------------------------------------------------------------------------------

class Agents : public Navigation {};

TEST_F(Agents, AnAgentWalksAroundAnObstacleToItsGoal) {
  NavMesh::AddObstacle({0, 0, 0}, {2, 2, 2});
  NavMeshAgent& agent = Agent("Enemy", {-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  // The path is there as soon as SetDestination returns, before any frame, and the distance is
  // measured along it rather than straight to the goal.
  EXPECT_NEAR(agent.RemainingDistance(), AroundTheBox, 1e-4f);
  ExpectVectorNear(agent.Destination(), {5, 0, 0});
  // The steering target is the next corner, not the destination.
  ExpectVectorNear(agent.SteeringTarget(), {-1.5f, 0, -1.5f});

  float travelled = 0.0f;
  float fastest = 0.0f;
  Vector3 last = agent.GetTransform().Position();
  int frames = -1;
  // The loop is written out instead of using WalkUntilArrived because position and speed are
  // checked on each frame. 600 frames are about 10 seconds, and the walk needs under 4.
  for (int frame = 1; frame <= 600 && frames < 0; ++frame) {
    Engine::Player::Tick();
    const Vector3 now = agent.GetTransform().Position();
    travelled += (now - last).Magnitude();
    last = now;
    fastest = std::max(fastest, agent.Velocity().Magnitude());
    // The path runs along the grown side at 1.5 itself, so the limit sits slightly inside to allow
    // for rounding.
    EXPECT_FALSE(std::fabs(now.x) < 1.499f && std::fabs(now.z) < 1.499f) << "inside the grown box at frame " << frame;
    if (agent.RemainingDistance() == 0.0f && agent.Velocity() == Vector3::Zero()) frames = frame;
  }
  ASSERT_GT(frames, 0) << "arrived";
  ExpectVectorNear(agent.GetTransform().Position(), {5, 0, 0});
  // It walks the path itself: frame to frame the moves add up to its length, less what the
  // two frames that pass a corner cut off it (the turns are 23 degrees, the moves 0.06).
  EXPECT_LE(travelled, AroundTheBox + 1e-4f);
  EXPECT_GT(travelled, AroundTheBox - 0.005f);
  EXPECT_NEAR(fastest, 3.5f, 1e-3f) << "at most its speed";
  // 10.6 at 3.5 per second plus the speeding up and slowing down at 8 per second squared.
  EXPECT_GT(frames, static_cast<int>(AroundTheBox / 3.5f * 60.0f));
  // Each ramp between 0 and 3.5 takes 3.5 / 8 = 0.4375 s and loses half of that against full
  // speed, so the two together cost 0.4375 s. With 10 frames to spare, the count must lie above
  // 181 and below 218.
  EXPECT_LT(frames, static_cast<int>((AroundTheBox / 3.5f + 3.5f / 8.0f) * 60.0f) + 10);
  // Turned to the last leg, from (1.5, -1.5) towards (5, 0).
  const Vector3 leg = Vector3{3.5f, 0, 1.5f}.Normalized();
  // The leg normalised is about (0.919, 0, 0.394). The agent keeps this facing after it has
  // stopped.
  ExpectVectorNear(agent.GetTransform().Forward(), leg, 1e-3f);
}

TEST_F(Agents, SpeedUpsAndStops) {
  NavMeshAgent& agent = Agent("Walker", {-5, 0, 0});
  agent.SetAutoBraking(false);
  // Even without braking the agent must end exactly 2 from the goal, although a frame at full
  // speed covers 3.5 / 60 = 0.058. The last move therefore has to be cut to fit.
  agent.SetStoppingDistance(2.0f);
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  Engine::Player::Tick();
  // One frame: speed 8 / 60, so it moved 8 / 60 / 60.
  EXPECT_NEAR(agent.Velocity().x, 8.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(agent.GetTransform().Position().x, -5.0f + 8.0f / 3600.0f, 1e-5f);
  ASSERT_GT(WalkUntilArrived(agent, 600), 0);
  EXPECT_NEAR(agent.RemainingDistance(), 2.0f, 1e-4f);
  ExpectVectorNear(agent.GetTransform().Position(), {3, 0, 0}, 1e-4f);

  agent.SetIsStopped(false);
  agent.SetStoppingDistance(0.0f);
  // No frame runs between lowering the stopping distance and this stop, so the agent cannot start
  // on the last 2 units before the check.
  agent.SetIsStopped(true);
  Engine::Player::RunFrames(30);
  ExpectVectorNear(agent.GetTransform().Position(), {3, 0, 0}, 1e-4f);  // stopped
  // The path survives the stop: the agent goes on to the old destination without a new
  // SetDestination.
  agent.SetIsStopped(false);
  ASSERT_GT(WalkUntilArrived(agent, 600), 0);
  ExpectVectorNear(agent.GetTransform().Position(), {5, 0, 0}, 1e-4f);
}

TEST_F(Agents, AgentsReplanWhenTheMeshChanges) {
  NavMeshAgent& agent = Agent("Walker", {-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  // Ten frames of speeding up bring it only 8 / 3600 * 55 = 0.12 along, well short of where the
  // crate will stand.
  Engine::Player::RunFrames(10);
  auto& crate = Place("Crate", {1, 0, 0}).AddComponent<Engine::NavMeshObstacle>();
  // Grown by the radius the crate covers x = 0 to 2 and z = -2.5 to 2.5, right across the straight
  // path. Nobody sets the destination again, so the agent itself has to notice the changed mesh.
  crate.SetSize({1, 2, 4});
  float travelled = 0.0f;
  ASSERT_GT(WalkUntilArrived(agent, 900, &travelled), 0);
  ExpectVectorNear(agent.GetTransform().Position(), {5, 0, 0});
  EXPECT_GT(travelled, 9.0f) << "went round the crate";
}

TEST_F(Agents, PathCallsNeedAnEnabledAgentOnTheMesh) {
  NavMeshAgent& agent = Agent("Walker", {-5, 0, 0});
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
  agent.ResetPath();
  NavMeshPath path;
  EXPECT_FALSE(agent.CalculatePath({5, 0, 0}, path));
  const auto errors = log.Messages(Engine::LogType::Error);
  // The three refused calls each log one error, in call order. A refused call does not throw and
  // leaves the agent at rest.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
  EXPECT_EQ(errors[1], "\"ResetPath\" can only be called on an active agent that has been placed on a NavMesh.");
  EXPECT_EQ(agent.Velocity(), Vector3::Zero());

  agent.SetEnabled(true);
  ASSERT_TRUE(agent.CalculatePath({5, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_FALSE(agent.HasPath()) << "only calculated";
  ExpectVectorNear(agent.Destination(), {-5, 0, 0});  // its own position without a path
  // A path worked out beforehand can be handed over, and the agent then walks it without
  // SetDestination.
  ASSERT_TRUE(agent.SetPath(path));
  Engine::Player::RunFrames(20);
  EXPECT_GT(agent.Velocity().x, 0.0f);
  agent.ResetPath();
  EXPECT_FALSE(agent.HasPath());
  // ResetPath stops the agent at once, without slowing down and without waiting for a frame.
  EXPECT_EQ(agent.Velocity(), Vector3::Zero());
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);

  // The point is 2 beyond the floor's edge. Warp still succeeds and puts the agent on the nearest
  // point of the mesh.
  ASSERT_TRUE(agent.Warp({12, 0, 2}));
  ExpectVectorNear(agent.GetTransform().Position(), {10, 0, 2});  // onto the mesh's edge

  // z = 40 is 30 beyond the floor, too far for the agent to be placed on it.
  NavMeshAgent& lost = Agent("Lost", {0, 0, 40});
  // Several frames run so that a warning repeated on each frame would show up in the count.
  Engine::Player::RunFrames(3);
  EXPECT_FALSE(lost.IsOnNavMesh());
  EXPECT_EQ(log.Messages(Engine::LogType::Warning).size(), 1u) << "warned once";
  EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(Agents, TheMeshGoesWithTheEngineReset) {
  // Changed from the default first, so that the check after the reset can tell a restored radius
  // from an untouched one.
  NavMesh::SetAgentRadius(1.0f);
  Engine::Player::Reset();
  EXPECT_EQ(NavMesh::AgentRadius(), 0.5f);
  NavMeshPath path;
  // Both points lay on the fixture's floor before the reset, so the failure shows that the
  // walkable area is gone too.
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, NavMesh::AllAreas, path)) << "no floor";
}

}  // namespace
}  // namespace Velmarin::Testing
