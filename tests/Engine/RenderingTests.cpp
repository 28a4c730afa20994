// Rendering recorders: shared and instance materials, the material history, line renderer
// points, particle systems on the engine clock.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Platform/Engine/Rendering/LineRenderer.h"
#include "Platform/Engine/Rendering/Material.h"
#include "Platform/Engine/Rendering/ParticleSystem.h"
#include "Platform/Engine/Rendering/Renderer.h"
#include "Platform/Engine/Rendering/TrailRenderer.h"
#include "Platform/Engine/Transform.h"
#include "tests/Engine/EngineTest.h"

namespace Velmarin::Testing {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::LogType;
using Engine::Material;
using Engine::MaterialPropertyKind;
using Engine::ParticleEventKind;
using Engine::ParticleSystem;
using Engine::Player;
using Engine::Time;
using Engine::Vector3;

// Checks renderers, materials and particle systems through the state they record, such as change
// histories, event lists and counters, so nothing here looks at drawn pixels. Objects are built
// through GameObject::Create and AddComponent, and time moves when a test calls Player::Tick or
// RunFrames. The particle tests use a second fixture that fixes the length of a frame, which lets
// them turn durations into exact frame counts.
class RenderingTest : public EngineTest {};

TEST_F(RenderingTest, InstanceMaterialsAreCopiedOnceAndLeaveTheSharedOneAlone) {
  auto shared = Material::Create("Wall");
  shared->SetFloat("_Amount", 0.25f);
  auto& a = GameObject::Create("A").AddComponent<Engine::MeshRenderer>();
  auto& b = GameObject::Create("B").AddComponent<Engine::MeshRenderer>();
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);

  // The first GetMaterial call makes the copy and puts it in the renderer's only material slot,
  // which is why GetSharedMaterial on the same renderer returns the copy afterwards. The other
  // renderer still points at the original.
  auto instance = a.GetMaterial();
  EXPECT_NE(instance, shared);
  EXPECT_EQ(instance->GetName(), "Wall (Instance)");
  EXPECT_EQ(a.GetMaterial(), instance) << "the same instance after";
  EXPECT_EQ(a.GetSharedMaterial(), instance);
  EXPECT_FLOAT_EQ(instance->GetFloat("_Amount"), 0.25f);
  instance->SetFloat("_Amount", 1.0f);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Amount"), 0.25f);
  EXPECT_EQ(b.GetSharedMaterial(), shared);
  // The original already had one recorded change when it was copied. A size of 1 shows that
  // property values are carried over but the history is not.
  EXPECT_TRUE(instance->History().size() == 1u) << "only the change made on the copy";

  shared->SetColor(Color::Red());
  EXPECT_EQ(b.GetSharedMaterial()->GetColor(), Color::Red());
  // A renderer that was never given a material returns null instead of creating one to copy.
  EXPECT_EQ(GameObject::Create("C").AddComponent<Engine::MeshRenderer>().GetMaterial(), nullptr);
}

TEST_F(RenderingTest, TheHistoryKeepsTheLatestChanges) {
  auto m = Material::Create("M");
  EXPECT_EQ(m->GetColor(), Color::White());
  EXPECT_FLOAT_EQ(m->GetFloat("_Missing"), 0.0f);
  // Four changes follow, one in frame 1 and three in frame 2. With room for three, the frame 1
  // entry drops out, so history[0] is the 0.5 set in frame 2, while ChangeCount still reports 4.
  m->SetHistoryCapacity(3);
  Player::Tick();
  m->SetFloat("_EmmisionAmount", 1.0f);
  Player::Tick();
  m->SetFloat("_EmmisionAmount", 0.5f);
  m->SetColor("_Tint", Color::Blue());
  m->SetTexture("_Texture2D", Engine::Texture2D::Create("Palette"));
  const auto history = m->History();
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(m->ChangeCount(), 4u);
  EXPECT_EQ(history[0].frame, 2);
  EXPECT_EQ(history[0].value, 0.5f);
  EXPECT_EQ(Material::PropertyName(history[1].propertyId), "_Tint");
  EXPECT_EQ(history[2].kind, MaterialPropertyKind::Texture);
  EXPECT_EQ(m->GetTexture("_Texture2D")->GetName(), "Palette");
  // The filtered history searches only the entries that are still kept: the property was set
  // twice, but its first change has been dropped.
  EXPECT_EQ(m->History("_EmmisionAmount").size(), 1u);
  EXPECT_EQ(Material::PropertyToID("_Tint"), history[1].propertyId);
}

TEST_F(RenderingTest, LinePointsAndBounds) {
  auto& line = GameObject::Create("Line").AddComponent<Engine::LineRenderer>();
  const std::array<Vector3, 3> points{Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 0, 2}};
  line.SetPositions(points);
  EXPECT_EQ(line.PositionCount(), 3);
  // Growing from three points to four keeps the old ones and fills the new one with zero.
  line.SetPositionCount(4);
  EXPECT_EQ(line.GetPosition(3), Vector3::Zero());
  // Valid indices are now 0 to 3, so index 4 logs an error and does not extend the line.
  line.SetPosition(4, {1, 1, 1});
  EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
  line.SetPositionCount(2);
  EXPECT_EQ(line.Positions(), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}}));
  line.SetEnabled(false);
  EXPECT_FALSE(line.IsDrawn());
  auto& trail = GameObject::Create("Trail").AddComponent<Engine::TrailRenderer>();
  trail.SetTime(0.25f);
  trail.Clear();
  EXPECT_EQ(trail.ClearCount(), 1u);
}

class ParticleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A step of 0.25 s is exact in binary, so sums of frames meet durations such as 0.5 s without
    // rounding.
    Time::UseVirtualClock(0.25);
  }
};

TEST_F(ParticleTest, PlaysOnAwakeAndLogsItsPose) {
  GameObject& obj = GameObject::Create("Muzzle");
  // The position has to be set before the component is added, because adding it to an active
  // object starts it at once and records the pose of that moment.
  obj.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  auto& ps = obj.AddComponent<ParticleSystem>();
  ASSERT_EQ(ps.Events().size(), 1u);
  EXPECT_EQ(ps.Events()[0].kind, ParticleEventKind::Play);
  EXPECT_EQ(ps.Events()[0].position, (Vector3{1.0f, 2.0f, 3.0f}));
  ps.Play();
  EXPECT_EQ(ps.PlayCount(), 1) << "playing already";
}

TEST_F(ParticleTest, AOneShotPlaysForItsDurationAndLifetime) {
  GameObject& obj = GameObject::Create("Hit");
  // Kept inactive while the settings are changed; otherwise the system would start on its defaults
  // as soon as it was added.
  obj.SetActive(false);
  auto& ps = obj.AddComponent<ParticleSystem>();
  ps.Main().loop = false;
  ps.Main().duration = 0.5f;
  ps.Main().startLifetime = 0.25f;
  obj.SetActive(true);
  EXPECT_TRUE(ps.IsPlaying());
  // Two frames make 0.5 s, the full duration, so emission ends. Particles live 0.25 s longer, so
  // the system counts as playing until the third frame, at 0.75 s.
  Player::RunFrames(2);
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_TRUE(ps.IsPlaying());
  Player::Tick();
  EXPECT_FALSE(ps.IsPlaying());
  ps.Play();
  EXPECT_EQ(ps.PlayCount(), 2) << "a finished system starts again";
}

TEST_F(ParticleTest, StopPauseAndSimulationSpeed) {
  auto& ps = GameObject::Create("Smoke").AddComponent<ParticleSystem>();
  ps.Main().simulationSpeed = 2.0f;
  Player::Tick();
  EXPECT_FLOAT_EQ(ps.Time(), 0.5f);
  ps.Pause();
  Player::Tick();
  EXPECT_FLOAT_EQ(ps.Time(), 0.5f);
  // Play after Pause continues from 0.5 s. One frame adds 0.25 s times speed 2, giving 1.0 s; a
  // restart would give 0.5 s.
  ps.Play();
  Player::Tick();
  EXPECT_FLOAT_EQ(ps.Time(), 1.0f);
  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_TRUE(ps.IsAlive()) << "the particles live on";
  Player::RunFrames(10);  // 5 s of lifetime at speed 2
  EXPECT_FALSE(ps.IsAlive());
  ps.Emit(12);
  EXPECT_EQ(ps.EmittedCount(), 12);
  ps.GetGameObject().SetActive(false);
  EXPECT_EQ(ps.Events().back().kind, ParticleEventKind::Emit) << "stopped already: nothing to log";
}

TEST_F(ParticleTest, PlayReachesTheChildren) {
  GameObject& root = GameObject::Create("Root");
  auto& parent = root.AddComponent<ParticleSystem>();
  GameObject& child = GameObject::Create("Sparks");
  child.GetTransform().SetParent(&root.GetTransform());
  auto& sparks = child.AddComponent<ParticleSystem>();
  // Both systems began playing when they were added, so they are stopped first; otherwise the
  // check on the child would pass without Play reaching it.
  parent.Stop();
  sparks.Stop();
  parent.Play();
  EXPECT_TRUE(sparks.IsPlaying());
  // Clearing removes the particles at once, so the child is not alive even though no frame has
  // passed since the stop.
  parent.Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(sparks.IsAlive());
}

}  // namespace
}  // namespace Velmarin::Testing
