// The trajectory preview: its points every 0.25 units, the hits it allows, what stops it and
// what it does not see, the floor shadow, and the delayed switch-on of its renderers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Character/RicochetLineController.h"
#include "Platform/Engine/Rendering/LineRenderer.h"
#include "tests/Game/Combat/Bullets/CombatTestSupport.h"

namespace CombatTesting {
namespace {

using Engine::Vector3;

class TrajectoryPreview : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    Engine::GameObject& character = Engine::GameObject::Create("Player");
    Engine::GameObject& modelObj = Engine::GameObject::Create("Model");
    modelObj.GetTransform().SetParent(&character.GetTransform(), false);
    Engine::GameObject& muzzle = Engine::GameObject::Create("ShootPoint");
    muzzle.GetTransform().SetParent(&character.GetTransform(), false);
    muzzle.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    Engine::GameObject& lineObj = Engine::GameObject::Create("Line");
    Engine::GameObject& shadowObj = Engine::GameObject::Create("LineShadow");
    line = &lineObj.AddComponent<Engine::LineRenderer>();
    shadow = &shadowObj.AddComponent<Engine::LineRenderer>();

    player = &character.AddComponent<PlayerController>();
    player->model = modelObj;
    player->shootPoint = muzzle.GetTransform();
    player->lineRenderer = *line;
    player->lineRendererShadow = *shadow;
    preview = &character.AddComponent<RicochetLineController>();
    preview->lineRenderer = *line;
    preview->lineRendererShadow = *shadow;
    preview->shootPoint = muzzle.GetTransform();
    preview->model = modelObj;
    player->ricochetLineController = *preview;
    Frames(1);  // the character enters gameplay (its preview lines off)
  }

  // Switches the preview on and lets it draw one frame.
  void Draw(std::int32_t maxRicochets) {
    player->maxRicochets = maxRicochets;
    preview->EnableLineRenderer(true);
    Frames(1);
  }

  PlayerController* player = nullptr;
  RicochetLineController* preview = nullptr;
  Engine::LineRenderer* line = nullptr;
  Engine::LineRenderer* shadow = nullptr;
};

// What lies ahead of the muzzle (which is at (0, 1, 0) looking along +z).
enum class Scene { Open, WallAt3, ReflectorAt3, ReflectorAt3WallBehind, PierceableAt3, EnemyAt3 };

struct PreviewCase {
  const char* name;
  Scene scene;
  std::int32_t maxRicochets;
  float maxStepDistance;
  std::int32_t points;
  Vector3 last;
  std::int32_t reflections;  // hit points the line passes through before its end
};

void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

const PreviewCase kPreviewCases[] = {
    // No obstacle: the start, 39 steps while more than 0.25 remains, and the end 10 away.
    {"OpenFloor", Scene::Open, 4, 200.0f, 1 + 39 + 1, {0, 1, 10}, 0},
    // A plain wall stops the line at its hit: the start, 11 steps, the hit.
    {"WallStops", Scene::WallAt3, 10, 200.0f, 1 + 11 + 1, {0, 1, 3}, 0},
    // No ricochets left still allows the first hit.
    {"NoRicochetsDrawsUpToTheFirstHit", Scene::ReflectorAt3, 0, 200.0f, 1 + 11 + 1, {0, 1, 3}, 0},
    // Reflected back for the 7 units left: 27 steps and the end.
    {"ReflectsForTheRestOfTheLength", Scene::ReflectorAt3, 10, 200.0f, 1 + 11 + 1 + 27 + 1, {0, 1, -4}, 1},
    // Back to a wall 5 behind the reflector: 19 steps and that hit.
    {"ReflectsOntoAWall", Scene::ReflectorAt3WallBehind, 10, 200.0f, 1 + 11 + 1 + 19 + 1, {0, 1, -2}, 1},
    // Props outside the default layer do not bend it.
    {"PierceablePropUnseen", Scene::PierceableAt3, 4, 200.0f, 1 + 39 + 1, {0, 1, 10}, 0},
    {"EnemyUnseen", Scene::EnemyAt3, 4, 200.0f, 1 + 39 + 1, {0, 1, 10}, 0},
    // A shorter longest ray ends the open line at its reach.
    {"LongestRay", Scene::Open, 4, 4.0f, 1 + 15 + 1, {0, 1, 4}, 0},
};

class TrajectoryPreviewCases : public TrajectoryPreview, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(TrajectoryPreviewCases, PointsHitsAndShadow) {
  const PreviewCase& c = GetParam();
  const Vector3 ahead{0.0f, 1.0f, 3.1f};  // faces at z = 3
  const Vector3 size{2.0f, 2.0f, 0.2f};
  switch (c.scene) {
    case Scene::Open:
      break;
    case Scene::WallAt3:
      Block("Wall", "Wall", ahead, size);
      break;
    case Scene::ReflectorAt3:
      Block("Reflector", "ReflectiveWall", ahead, size);
      break;
    case Scene::ReflectorAt3WallBehind:
      Block("Reflector", "ReflectiveWall", ahead, size);
      Block("Back", "Wall", {0.0f, 1.0f, -2.1f}, size);
      break;
    case Scene::PierceableAt3:
      Block("Crate", "Breakable", ahead, size, 12);
      break;
    case Scene::EnemyAt3:
      Block("Enemy", "Enemy", ahead, size, 10);
      break;
  }
  preview->maxStepDistance = c.maxStepDistance;
  Draw(c.maxRicochets);

  ASSERT_EQ(line->PositionCount(), c.points);
  ASSERT_EQ(shadow->PositionCount(), c.points);
  ExpectNear(line->GetPosition(0), {0, 1, 0});
  ExpectNear(line->GetPosition(c.points - 1), c.last, 1e-4f);
  EXPECT_EQ(preview->maxReflectionCount, c.maxRicochets + 1);
  EXPECT_EQ(preview->trajectoryLength, 10.0f);
  std::int32_t turns = 0;
  for (std::int32_t i = 0; i < c.points; ++i) {
    const Vector3 p = line->GetPosition(i);
    ExpectNear(shadow->GetPosition(i), {p.x, 0.01f, p.z});
    if (i > 0 && i + 1 < c.points) {
      const float before = p.z - line->GetPosition(i - 1).z;
      const float after = line->GetPosition(i + 1).z - p.z;
      if (before * after < 0.0f) ++turns;
      EXPECT_LE(std::abs(before), 0.25f + 1e-4f) << "points at most 0.25 apart, at " << i;
    }
  }
  EXPECT_EQ(turns, c.reflections);
}

INSTANTIATE_TEST_SUITE_P(Scenes, TrajectoryPreviewCases, ::testing::ValuesIn(kPreviewCases),
                         [](const ::testing::TestParamInfo<PreviewCase>& p) { return std::string(p.param.name); });

TEST_F(TrajectoryPreview, ReflectionsKeepTheirVerticalPart) {
  // A face tilted by 45 degrees about the x axis sends the line straight up or down.
  Engine::GameObject& ramp = Block("Ramp", "ReflectiveWall", {0.0f, 1.0f, 2.0f}, {4.0f, 4.0f, 0.2f});
  ramp.GetTransform().SetRotation(Engine::Quaternion::Euler(-45.0f, 0.0f, 0.0f));
  Draw(4);
  const std::int32_t n = line->PositionCount();
  ASSERT_GT(n, 2);
  const Vector3 end = line->GetPosition(n - 1);
  const Vector3 before = line->GetPosition(n - 2);
  EXPECT_NEAR(std::abs((end - before).Normalized().y), 1.0f, 1e-3f);
  EXPECT_NEAR(end.x, 0.0f, 1e-3f);
}

TEST_F(TrajectoryPreview, TheRenderersShowAnEighthOfASecondAfterSwitchingOn) {
  EXPECT_FALSE(line->IsEnabled()) << "the character's gameplay state switched them off";
  preview->EnableLineRenderer(true);
  EXPECT_TRUE(preview->isLineRendererEnabled) << "drawing starts at once";
  Frames(7);  // 0.117 s
  EXPECT_EQ(line->PositionCount(), 41) << "computed meanwhile";
  EXPECT_FALSE(line->IsEnabled());
  EXPECT_FALSE(shadow->IsEnabled());
  Frames(2);  // 0.15 s
  EXPECT_TRUE(line->IsEnabled());
  EXPECT_TRUE(shadow->IsEnabled());

  preview->EnableLineRenderer(false);
  EXPECT_FALSE(preview->isLineRendererEnabled);
  EXPECT_FALSE(line->IsEnabled());
  EXPECT_FALSE(shadow->IsEnabled());
}

TEST_F(TrajectoryPreview, SwitchingOffCancelsThePendingSwitchOnAndStopsRedrawing) {
  preview->EnableLineRenderer(true);
  Frames(3);
  preview->EnableLineRenderer(false);
  Block("Wall", "Wall", {0.0f, 1.0f, 3.1f}, {2.0f, 2.0f, 0.2f});
  Frames(20);
  EXPECT_FALSE(line->IsEnabled());
  EXPECT_FALSE(shadow->IsEnabled());
  EXPECT_EQ(line->PositionCount(), 41) << "the last drawing, not redrawn for the wall";

  // Switching on twice in a row leaves one pending switch-on.
  preview->EnableLineRenderer(true);
  Frames(4);
  preview->EnableLineRenderer(true);
  Frames(6);  // 0.1 s after the second call, 0.17 s after the first
  EXPECT_FALSE(line->IsEnabled());
  Frames(3);
  EXPECT_TRUE(line->IsEnabled());
  EXPECT_EQ(line->PositionCount(), 13);
}

}  // namespace
}  // namespace CombatTesting
