// Cameras: projections to viewport and screen points with hand-computed values, round trips
// through rays and back, the main camera and the screen; virtual cameras with their noise.

#include <cmath>
#include <string>
#include <vector>

#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/YieldInstructions.h"
#include "tests/Engine/PhysicsTestSupport.h"

namespace Velmarin::Testing {
namespace {

using Engine::Camera;
using Engine::CameraBrain;
using Engine::Quaternion;
using Engine::Screen;
using Engine::Vector3;
using Engine::VirtualCamera;

// Checks how cameras convert between world, viewport and screen points and rays, and how a camera
// with a brain follows the live virtual camera. Expected values are worked out by hand from field
// of view, aspect and depth, or come from projecting a point and going back. In the virtual camera
// tests the player's tick drives everything: the brain picks the live virtual camera, takes over
// its pose and field of view, and noise displaces the result. The screen size is global; a test
// that wants round numbers sets it first, otherwise it is 1080 x 1920.
class Cameras : public PhysicsTest {
 protected:
  static Camera& MakeCamera(const std::string& name, Vector3 at, Quaternion rotation = Quaternion::Identity(),
                            bool main = true) {
    Engine::GameObject& obj = Place(name, at, rotation);
    // Camera::Main finds cameras by this tag, so passing false gives a camera that it passes over.
    if (main) obj.SetTag("MainCamera");
    return obj.AddComponent<Camera>();
  }
};

TEST_F(Cameras, PerspectiveProjection) {
  // 90 degrees high (tan 45 = 1) on a 1000 x 500 screen (aspect 2): x' = 0.5 + x / (4 z),
  // y' = 0.5 + y / (2 z).
  Screen::SetResolution(1000, 500);
  Camera& camera = MakeCamera("Main", {0, 0, 0});
  camera.SetFieldOfView(90.0f);
  struct Case {
    Vector3 world;
    Vector3 viewport;
  };
  // First row: x' = 0.5 + 2 / (4 * 4) = 0.625 and y' = 0.5 + 1 / (2 * 4) = 0.625. In the last row
  // the same division by a negative depth gives 0.5 + 2 / (4 * -4) = 0.375. The third component is
  // the depth in world units, not a value between 0 and 1.
  const Case cases[] = {
      {{2, 1, 4}, {0.625f, 0.625f, 4}},
      {{0, 0, 10}, {0.5f, 0.5f, 10}},
      {{-8, 0, 4}, {0, 0.5f, 4}},
      {{0, 4, 4}, {0.5f, 1, 4}},
      {{2, 0, -4}, {0.375f, 0.5f, -4}},  // behind: mirrored, negative depth
  };
  for (const Case& c : cases) {
    ExpectVectorNear(camera.WorldToViewportPoint(c.world), c.viewport, 1e-5f);
    const Vector3 screen = camera.WorldToScreenPoint(c.world);
    // A screen point is the viewport point times the resolution, with the depth unchanged. Errors
    // grow by the same factor, up to 1000, hence the wider tolerance.
    ExpectVectorNear(screen, {c.viewport.x * 1000, c.viewport.y * 500, c.viewport.z}, 1e-3f);
  }
  EXPECT_NEAR(camera.Aspect(), 2.0f, 1e-6f);
  EXPECT_EQ(camera.PixelWidth(), 1000);
}

TEST_F(Cameras, APosedCameraLooksAlongItsForwardAxis) {
  // Pitched down 45 degrees from (0, 10, -10): the origin is straight ahead, 10 sqrt2 away.
  Camera& camera = MakeCamera("Main", {0, 10, -10}, Quaternion::Euler(45, 0, 0));
  ExpectVectorNear(camera.WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 14.142136f});
  const Vector3 screen = camera.WorldToScreenPoint({0, 0, 0});
  // The middle of the default screen: 0.5 * 1080 = 540 and 0.5 * 1920 = 960.
  ExpectVectorNear(screen, {540, 960, 14.142136f}, 1e-3f);
  // A point to the right along x: x' = 0.5 + x / (2 z tan30 * 1080 / 1920).
  const Vector3 right = camera.WorldToViewportPoint({1, 0, 0});
  // 0.5235988 is 30 degrees in radians, half of the 60 degree field of view a camera starts with,
  // and 0.5625 is 1080 / 1920. The result is about 0.6089. The camera is only pitched, so a step
  // along x leaves the depth at 14.142136.
  EXPECT_NEAR(right.x, 0.5f + 1.0f / (2.0f * 14.142136f * std::tan(0.5235988f) * 0.5625f), 1e-5f);
  EXPECT_NEAR(right.y, 0.5f, 1e-5f);
}

TEST_F(Cameras, OrthographicProjection) {
  Screen::SetResolution(1000, 500);
  Camera& camera = MakeCamera("Main", {0, 0, 0});
  camera.SetOrthographic(true);
  // The size is half the visible height: 5 up and down, and with aspect 2 it is 10 to each side.
  // So x = 5 gives 0.5 + 5 / 20 = 0.75 and y = 2.5 gives 0.5 + 2.5 / 10 = 0.75, whatever the
  // depth.
  camera.SetOrthographicSize(5.0f);
  ExpectVectorNear(camera.WorldToViewportPoint({5, 2.5f, 3}), {0.75f, 0.75f, 3});
  ExpectVectorNear(camera.WorldToViewportPoint({-10, -5, 30}), {0, 0, 30});
  const Engine::Ray ray = camera.ViewportPointToRay({0.75f, 0.75f, 0});
  // Orthographic rays are parallel: the ray starts beside the camera's axis, at the point's own
  // offset, on the near plane 0.3 ahead, and runs straight forward.
  ExpectVectorNear(ray.origin, {5, 2.5f, 0.3f});
  ExpectVectorNear(ray.direction, {0, 0, 1});
}

TEST_F(Cameras, RoundTripsThroughScreenPointsAndRays) {
  struct Setup {
    const char* what;
    Vector3 at;
    Quaternion rotation;
    bool orthographic;
    Camera::Rect rect;
  };
  const Setup setups[] = {
      {"perspective, turned", {1, 2, -3}, Quaternion::Euler(30, -20, 0), false, {}},
      {"perspective, right half of the screen", {0, 15, -8}, Quaternion::Euler(60, 0, 0), false, {0.5f, 0, 0.5f, 1}},
      {"orthographic, turned", {4, 10, 0}, Quaternion::Euler(90, 30, 0), true, {}},
  };
  const Vector3 points[] = {{0, 0, 0}, {2, 0.5f, 3}, {-4, 0, 6}, {1, -1, 2.5f}};
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.what);
    Camera& camera = MakeCamera("Main", s.at, s.rotation);
    camera.SetOrthographic(s.orthographic);
    // With {0.5, 0, 0.5, 1} the viewport covers the right half of the screen, so screen points
    // have to be shifted and scaled by the rectangle in both directions.
    camera.SetRect(s.rect);
    const Vector3 forward = camera.GetTransform().Forward();
    for (const Vector3& p : points) {
      const Vector3 screen = camera.WorldToScreenPoint(p);
      // The depth in screen.z makes the way back unique; without it a screen point stands for a
      // whole ray.
      ExpectVectorNear(camera.ScreenToWorldPoint(screen), p, 1e-3f);
      ExpectVectorNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p)), p, 1e-3f);
      const Engine::Ray ray = camera.ScreenPointToRay(screen);
      // The ray passes through the point and starts on the near plane.
      const Vector3 toPoint = p - ray.origin;
      // Taking away the part of toPoint that lies along the ray leaves its perpendicular distance
      // from the ray. The formula needs a direction of unit length.
      const Vector3 off = toPoint - ray.direction * Vector3::Dot(toPoint, ray.direction);
      EXPECT_LT(off.Magnitude(), 1e-3f);
      // The point lies ahead of the origin; the distance check alone would also accept a point
      // behind it.
      EXPECT_GT(Vector3::Dot(toPoint, ray.direction), 0.0f);
      // The near distance of 0.3 is measured along the camera's forward axis. An oblique
      // perspective ray therefore starts more than 0.3 from the camera itself.
      EXPECT_NEAR(Vector3::Dot(ray.origin - s.at, forward), 0.3f, 1e-4f);
    }
    // Removed before the next set-up makes another camera with the same name and tag.
    Engine::Object::DestroyImmediate(camera.GetGameObject());
  }
}

TEST_F(Cameras, ScreenRaysHitTheGround) {
  // The game's aim: a screen point's ray meets the ground plane where the point shows it.
  Camera& camera = MakeCamera("Main", {0, 20, -10}, Quaternion::Euler(60, 0, 0));
  // One unit high and centred at y = -0.5, so the top face lies at y = 0, the height of the
  // target.
  Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  const Vector3 target{3, 0, 4};
  Engine::RaycastHit hit;
  ASSERT_TRUE(Engine::Physics::Raycast(camera.ScreenPointToRay(camera.WorldToScreenPoint(target)), hit));
  ExpectVectorNear(hit.point, target, 1e-3f);
  ExpectVectorNear(hit.normal, {0, 1, 0});
}

TEST_F(Cameras, TheMainCameraAndTheScreen) {
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 1920);
  Camera& untagged = MakeCamera("Other", {0, 0, 0}, Quaternion::Identity(), false);
  Camera& first = MakeCamera("First", {0, 0, 0});
  Camera& second = MakeCamera("Second", {0, 0, 0});
  // Among tagged cameras the one made first wins; the untagged camera is older still but does not
  // count.
  EXPECT_EQ(Camera::Main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &second);
  second.GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  // A disabled camera and a camera on an inactive object are both left out, which leaves one of
  // the three.
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{&untagged}));
  EXPECT_NEAR(untagged.Aspect(), 1080.0f / 1920.0f, 1e-6f);
  // A set aspect replaces the one derived from the screen until it is reset.
  untagged.SetAspect(1.5f);
  EXPECT_EQ(untagged.Aspect(), 1.5f);
  untagged.ResetAspect();

  Screen::SetResolution(0, 10);
  EXPECT_EQ(Screen::Width(), 1080) << "refused";
  EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 1u);
  Screen::SetResolution(720, 1280);
  Engine::Player::Reset();
  EXPECT_EQ(Screen::Width(), 1080) << "back with the engine's reset";
}

TEST_F(Cameras, VisibilityOfABulletOverThePlayArea) {
  // As the game checks it: strictly inside the viewport and in front of the camera.
  Camera& camera = MakeCamera("Main", {0, 25, -12}, Quaternion::Euler(65, 0, 0));
  auto visible = [&](Vector3 p) {
    const Vector3 v = camera.WorldToViewportPoint(p);
    // The depth test is needed because a point behind the camera is mirrored and can still land
    // between 0 and 1, as {2, 0, -4} does in the perspective test.
    return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0;
  };
  EXPECT_TRUE(visible({0, 1, 0}));
  EXPECT_TRUE(visible({4, 1, 8}));
  EXPECT_FALSE(visible({30, 1, 0}));
  EXPECT_FALSE(visible({0, 1, -40}));
  EXPECT_FALSE(visible({0, 40, -20})) << "behind the camera";
}

// ---------------------------------------------------------------------------------------

// The game's shaker: a pulse of the noise's amplitude for 0.05 s of game time.
class Shaker : public Engine::ScriptBehaviour {
 public:
  void Shake() { StartCoroutine(Pulse()); }

 private:
  Engine::Routine Pulse() {
    auto* virtualCamera = GetComponent<VirtualCamera>();
    // Without a virtual camera or its noise the routine ends here and changes nothing.
    if (!virtualCamera || !virtualCamera->GetNoise()) co_return;
    virtualCamera->GetNoise()->SetAmplitudeGain(1.0f);
    co_await Engine::WaitForSeconds{0.05f};
    if (Engine::Ref<VirtualCamera>(virtualCamera)) virtualCamera->GetNoise()->SetAmplitudeGain(0.0f);
  }
};

class VirtualCameras : public Cameras {
 protected:
  static Engine::NoiseProfile Profile() {
    Engine::NoiseProfile profile;
    // The second number of each pair is an amplitude. Along x they add up to 0.5 + 0.1 = 0.6 and
    // about z the single one is 3, which are the bounds checked in the repeat test.
    profile.positionX = {{2.0f, 0.5f}, {7.0f, 0.1f}};
    profile.positionY = {{3.0f, 0.5f}};
    profile.rotationZ = {{1.5f, 3.0f}};
    return profile;
  }
};

TEST_F(VirtualCameras, TheBrainPlacesItsCameraAtTheLiveVirtualCamera) {
  Camera& camera = MakeCamera("Main", {0, 0, 0});
  camera.GetGameObject().AddComponent<CameraBrain>();
  VirtualCamera& wide = Place("Wide", {0, 10, -10}, Quaternion::Euler(45, 0, 0)).AddComponent<VirtualCamera>();
  VirtualCamera& close = Place("Close", {0, 3, -3}, Quaternion::Euler(30, 0, 0)).AddComponent<VirtualCamera>();
  // The other virtual camera keeps its starting priority of 10, so 5 loses here, 20 wins further
  // down and 10 makes a tie.
  close.SetPriority(5);
  close.SetFieldOfView(40.0f);
  Engine::Player::Tick();
  EXPECT_EQ(VirtualCamera::Live(), &wide);
  ExpectVectorNear(camera.GetTransform().Position(), {0, 10, -10});
  ExpectVectorNear(camera.GetTransform().Forward(), wide.GetTransform().Forward());
  // This virtual camera sets no field of view, so the camera takes its default of 60.
  EXPECT_EQ(camera.FieldOfView(), 60.0f);

  close.SetPriority(20);
  Engine::Player::Tick();
  EXPECT_EQ(camera.GetComponent<CameraBrain>()->ActiveVirtualCamera(), &close);
  ExpectVectorNear(camera.GetTransform().Position(), {0, 3, -3});
  EXPECT_EQ(camera.FieldOfView(), 40.0f);

  // Equal priorities: the one activated last.
  close.SetPriority(10);
  // The close camera was activated later and would win the tie. Switching the wide one off and on
  // again makes it the latest.
  wide.SetEnabled(false);
  Engine::Player::Tick();
  wide.SetEnabled(true);
  Engine::Player::Tick();
  EXPECT_EQ(VirtualCamera::Live(), &wide);
}

TEST_F(VirtualCameras, AShakeIsAPulseOfTheNoiseAmplitude) {
  Camera& camera = MakeCamera("Main", {0, 0, 0});
  camera.GetGameObject().AddComponent<CameraBrain>();
  Engine::GameObject& rig = Place("Rig", {0, 10, -10}, Quaternion::Euler(45, 0, 0));
  VirtualCamera& virtualCamera = rig.AddComponent<VirtualCamera>();
  Engine::CameraNoise& noise = virtualCamera.AddNoise();
  noise.SetProfile(Profile());
  // At gain 0 the profile has no effect, so the camera stands at the rig's position exactly and
  // the check below needs no tolerance.
  noise.SetAmplitudeGain(0.0f);
  Shaker& shaker = rig.AddComponent<Shaker>();
  Engine::Player::RunFrames(2);
  ExpectVectorNear(camera.GetTransform().Position(), {0, 10, -10}, 0.0f);

  shaker.Shake();  // at frame 2
  std::vector<Vector3> shaken;
  // Entry i is the position after frame 3 + i: entries 0 and 1 fall inside the pulse, entries 2 to
  // 5 after it.
  for (int i = 0; i < 6; ++i) {
    Engine::Player::Tick();
    shaken.push_back(camera.GetTransform().Position());
  }
  // The routine waits 0.05 s: it resumes at frame 5 (time 5/60 >= 2/60 + 0.05).
  const auto& history = noise.History();
  // The entries are the gain of 0 from the set-up, the 1 at the shake and the 0 at the end of the
  // pulse.
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[1].frame, 2);
  EXPECT_EQ(history[1].amplitudeGain, 1.0f);
  EXPECT_EQ(history[2].frame, 5);
  EXPECT_EQ(history[2].amplitudeGain, 0.0f);
  // Three frames of 1/60 s are exactly 0.05 s on paper; the 1e-9 absorbs floating-point rounding.
  EXPECT_GE(history[2].time - history[1].time, 0.05 - 1e-9);
  // Shaken while the gain is 1 (frames 3 and 4), still again from frame 5.
  EXPECT_GT((shaken[0] - Vector3{0, 10, -10}).Magnitude(), 1e-4f);
  EXPECT_GT((shaken[1] - Vector3{0, 10, -10}).Magnitude(), 1e-4f);
  for (std::size_t i = 2; i < shaken.size(); ++i) ExpectVectorNear(shaken[i], {0, 10, -10}, 0.0f);
  EXPECT_EQ(noise.PositionOffset(), Vector3::Zero());
  EXPECT_EQ(noise.RotationOffset(), Vector3::Zero());
}

TEST_F(VirtualCameras, NoiseIsTheSameOnEveryRun) {
  auto run = [] {
    // Both runs must begin from the same engine state and time, or the second would sample the
    // noise at other moments.
    Engine::Player::Reset();
    VirtualCamera& v = Engine::GameObject::Create("Rig").AddComponent<VirtualCamera>();
    Engine::CameraNoise& noise = v.AddNoise();
    noise.SetProfile(Profile());
    // A frequency gain changes how fast the noise moves, not how far, so the bounds below still
    // come from the amplitudes alone.
    noise.SetFrequencyGain(2.0f);
    std::vector<Vector3> offsets;
    for (int i = 0; i < 30; ++i) {
      Engine::Player::Tick();
      offsets.push_back(noise.PositionOffset());
      offsets.push_back(noise.RotationOffset());
      // Bounded by the sum of the amplitudes.
      EXPECT_LE(std::fabs(noise.PositionOffset().x), 0.6f);
      EXPECT_LE(std::fabs(noise.RotationOffset().z), 3.0f);
    }
    return offsets;
  };
  const auto first = run();
  EXPECT_EQ(first, run());
  bool moved = false;
  // Two runs of nothing but zeros would also be equal, so at least one offset has to differ
  // clearly from zero.
  for (const Vector3& v : first) moved = moved || v.SqrMagnitude() > 1e-6f;
  EXPECT_TRUE(moved);
}

}  // namespace
}  // namespace Velmarin::Testing
