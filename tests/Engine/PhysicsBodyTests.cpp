// Rigid bodies: ballistic motion on the fixed step, forces by mode, kinematic bodies,
// constraints, explosions, and pieces coming to rest on the floor.

#include <cmath>

#include "Platform/Engine/Time.h"
#include "tests/Engine/PhysicsTestSupport.h"

namespace Velmarin::Testing {
namespace {

using Engine::ForceMode;
using Engine::Physics;
using Engine::Quaternion;
using Engine::Rigidbody;
using Engine::Vector3;

// The engine's own fixed step, as the frame loop test shows with 50 steps in a second. Many
// expected values are worked out from it.
constexpr float Step = 0.02f;

// Steps drives the physics directly, so a test knows exactly how many steps have run; the tests of
// the frame loop go through Engine::Player instead. Body adds no collider, so a body falls freely
// until a test gives it a shape.
class Bodies : public PhysicsTest {
 protected:
  static Rigidbody& Body(const std::string& name, Vector3 position, float mass = 1.0f) {
    auto& body = Place(name, position).AddComponent<Rigidbody>();
    body.SetMass(mass);
    return body;
  }
  static void Steps(int count) {
    for (int i = 0; i < count; ++i) Physics::Simulate(Step);
  }
};

TEST_F(Bodies, BallisticFlightIsSemiImplicitEuler) {
  // v_k = v0 + g k dt, then x_k = x_(k-1) + v_k dt: after 10 steps
  // y = 10 + 0.02 (10 * 5 - 9.81 * 0.02 * 55) = 10.78418, x = 10 * 2 * 0.02.
  Rigidbody& body = Body("Shell", {0, 10, 0});
  body.SetVelocity({2, 5, 0});
  Steps(10);
  // The velocity is updated before the position, so the gravity terms sum to 1 + 2 + ... + 10 =
  // 55. Moving first would sum to 45 and end at 10.82342, far outside the tolerance.
  ExpectVectorNear(body.GetTransform().Position(), {0.4f, 10.78418f, 0});
  ExpectVectorNear(body.Velocity(), {2, 5 - 9.81f * 0.2f, 0});
}

TEST_F(Bodies, FramesRunFixedStepsOnTheVirtualClock) {
  // 60 frames of 1/60 s hold exactly 50 steps of 0.02 s: y = 10 - 9.81 * 0.02^2 * 50 * 51 / 2.
  Rigidbody& body = Body("Shell", {0, 10, 0});
  // A frame is shorter than a step, so some frames run one step and others none; the time left
  // over carries on to the next frame.
  Engine::Player::RunFor(1.0);
  EXPECT_NEAR(body.GetTransform().Position().y, 10.0f - 5.0031f, 1e-3f);
  EXPECT_NEAR(body.Velocity().y, -9.81f, 1e-4f);

  // Slow motion: at a time scale of 0.25 a second of frames holds 12.5 steps' worth.
  Engine::Time::SetTimeScale(0.25f);
  const float before = body.Velocity().y;
  Engine::Player::RunFor(1.0);
  // Each step takes 9.81 * 0.02 = 0.1962 off the y velocity, so the velocity lost tells how many
  // steps ran. Time left over from earlier frames decides between 12 and 13.
  const float steps = std::round((before - body.Velocity().y) / (9.81f * Step));
  EXPECT_TRUE(steps == 12.0f || steps == 13.0f) << steps;

  Physics::SetAutoSimulation(false);
  const Vector3 held = body.GetTransform().Position();
  // With automatic simulation off, frames still pass but run no steps, so the position must stay
  // exactly the same.
  Engine::Player::RunFrames(10);
  EXPECT_EQ(body.GetTransform().Position(), held);
}

TEST_F(Bodies, ForceModesOnAMassOfTwo) {
  // The expected velocities are 0.1, 0.2, 5 and 10. Force and Impulse divide by the mass, Force
  // and Acceleration multiply by the step, and VelocityChange does neither.
  struct Case {
    ForceMode mode;
    float velocity;
  };
  // A push of 10 along x on mass 2, one step of 0.02 s.
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2.0f * Step},
      {ForceMode::Acceleration, 10.0f * Step},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody& body = Body("Crate", {0, 0, 0}, 2.0f);
    body.SetUseGravity(false);
    body.AddForce({10, 0, 0}, c.mode);
    // AddForce only gathers the push; the velocity changes when the step runs.
    EXPECT_EQ(body.Velocity(), Vector3::Zero()) << "applied at the next step";
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, c.velocity, 1e-5f);
    // The second step shows that the gathered force is emptied after use, even in the Force mode.
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, c.velocity, 1e-5f) << "applied once";
    // Destroyed at once, so the next case does not place its crate on top of this one.
    Engine::Object::DestroyImmediate(body.GetGameObject());
  }
}

TEST_F(Bodies, DragSlowsByOnePlusDragTimesTheStep) {
  Rigidbody& body = Body("Puck", {0, 0, 0});
  body.SetUseGravity(false);
  body.SetDrag(1.0f);
  body.SetVelocity({10, 0, 0});
  Steps(1);
  // Drag divides the velocity: 10 / 1.02 = 9.80392. Multiplying by 1 - 0.02 would give 9.8, which
  // the tolerance tells apart.
  EXPECT_NEAR(body.Velocity().x, 10.0f / 1.02f, 1e-5f);
}

TEST_F(Bodies, KinematicBodiesMoveOnlyWhenMoved) {
  Rigidbody& body = Body("Platform", {0, 5, 0});
  body.SetIsKinematic(true);
  // A kinematic body takes neither this impulse nor gravity, so five steps leave it where it was.
  body.AddForce({0, 100, 0}, ForceMode::Impulse);
  Steps(5);
  ExpectVectorNear(body.GetTransform().Position(), {0, 5, 0});
  body.MovePosition({1, 2, 3});
  body.MoveRotation(Quaternion::Euler(0, 90, 0));
  // MovePosition and MoveRotation only set a target for the next step; the zero tolerance shows
  // that nothing has moved yet.
  ExpectVectorNear(body.GetTransform().Position(), {0, 5, 0}, 0.0f);
  Steps(1);
  ExpectVectorNear(body.GetTransform().Position(), {1, 2, 3});
  // A turn of 90 degrees about y takes the forward axis from +z to +x.
  ExpectVectorNear(body.GetTransform().Forward(), {1, 0, 0});

  // Back to dynamic: it falls from rest.
  body.SetIsKinematic(false);
  Steps(1);
  // One step from rest falls 9.81 * 0.02 * 0.02 = 0.003924. Any speed kept from the ignored
  // impulse or from the kinematic move would show here.
  EXPECT_NEAR(body.GetTransform().Position().y, 2.0f - 9.81f * Step * Step, 1e-5f);
}

TEST_F(Bodies, ConstraintsFreezeWorldAxes) {
  Rigidbody& body = Body("Slider", {0, 1, 0});
  // Freezing y has to hold the body against gravity, which stays on, while x remains free.
  body.SetConstraints(Engine::RigidbodyConstraints::FreezePositionY | Engine::RigidbodyConstraints::FreezeRotation);
  body.SetVelocity({1, 0, 0});
  // Without the frozen rotation this would leave it spinning at nearly 5 rad/s.
  body.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
  Steps(10);
  ExpectVectorNear(body.GetTransform().Position(), {0.2f, 1, 0});
  EXPECT_EQ(body.AngularVelocity(), Vector3::Zero());
}

TEST_F(Bodies, ExplosionsPushAwayWithALinearFalloff) {
  // The bodies have the default mass of 1, so an impulse of 70 reads directly as a velocity of 70.
  struct Case {
    const char* what;
    Vector3 at;
    float radius;
    float upwards;
    ForceMode mode;
    Vector3 velocity;
  };
  // Force 100 from the origin; the body's centre 3 away along x: 1 - 3/10 of it.
  const Case cases[] = {
      {"impulse inside the radius", {3, 0, 0}, 10.0f, 0.0f, ForceMode::Impulse, {70, 0, 0}},
      {"beyond the radius", {11, 0, 0}, 10.0f, 0.0f, ForceMode::Impulse, {0, 0, 0}},
      {"radius 0 is everywhere", {11, 0, 0}, 0.0f, 0.0f, ForceMode::Impulse, {100, 0, 0}},
      // Seen from 1 below: along (3, 1, 0) normalised, still 0.7 of the force.
      {"lifted", {3, 0, 0}, 10.0f, 1.0f, ForceMode::Impulse, {66.40783f, 22.13594f, 0}},
      {"as a force over one step", {3, 0, 0}, 10.0f, 0.0f, ForceMode::Force, {70 * Step, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rigidbody& body = Body("Piece", c.at);
    body.SetUseGravity(false);
    // The upward shift changes only the direction: (3, 1, 0) / sqrt(10) * 70 = (66.4, 22.1, 0).
    // The falloff still uses the true distance of 3. A radius of 0 switches the falloff off
    // instead of reaching nothing.
    body.AddExplosionForce(100.0f, {0, 0, 0}, c.radius, c.upwards, c.mode);
    Steps(1);
    ExpectVectorNear(body.Velocity(), c.velocity, 1e-3f);
    Engine::Object::DestroyImmediate(body.GetGameObject());
  }
}

TEST_F(Bodies, ForceAtAPointSpinsThroughTheInertia) {
  // A unit cube of mass 1: inertia 1/12 (1 + 1) = 1/6 about each axis. An impulse (0, 0, 1)
  // at 0.5 along x gives the torque (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0), so -3 rad/s
  // about y, less the angular drag: -3 / (1 + 0.05 * 0.02).
  Rigidbody& body = Body("Cube", {0, 0, 0});
  // The inertia comes from the collider's shape, so the box has to be there before the tensor is
  // read and the impulse given.
  body.GetGameObject().AddComponent<Engine::BoxCollider>();
  body.SetUseGravity(false);
  ExpectVectorNear(body.InertiaTensor(), {1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f}, 1e-6f);
  body.AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
  Steps(1);
  // The point of attack does not weaken the push: the linear velocity is that of an impulse
  // through the centre.
  ExpectVectorNear(body.Velocity(), {0, 0, 1}, 1e-5f);
  ExpectVectorNear(body.AngularVelocity(), {0, -3.0f / 1.001f, 0}, 1e-4f);
  // Turned by 0.05994 rad about -y in the step.
  const Vector3 forward = body.GetTransform().Forward();
  // atan2 of x over z is the turn about y, positive towards +x. The rotation uses the spin reached
  // in this same step, as the position does with the velocity.
  EXPECT_NEAR(std::atan2(forward.x, forward.z), -3.0f / 1.001f * Step, 1e-4f);

  // The spin is capped at maxAngularVelocity (7 rad/s).
  body.AddTorque({0, 100, 0}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(body.AngularVelocity().Magnitude(), 7.0f, 1e-4f);
}

TEST_F(Bodies, ABodyBelowAnotherKeepsItsOwnFall) {
  // Ragdoll bones: bodies on a parent and on its child, the child's made first. Both fall
  // 9.81 * 0.02^2 * 55 in 10 steps; the child does not also take its parent's fall.
  Engine::GameObject& hips = Place("Hips", {0, 10, 0});
  Engine::GameObject& leg = Engine::GameObject::Create("Leg");
  leg.GetTransform().SetParent(&hips.GetTransform(), false);
  leg.GetTransform().SetLocalPosition({0, -1, 0});
  // The child's body is made before the parent's on purpose. If the child's new position were
  // written first and the parent then moved, the child would be carried along a second time.
  leg.AddComponent<Rigidbody>();
  hips.AddComponent<Rigidbody>();
  Steps(10);
  // The drop is 0.21582; a leg that also took its parent's fall would drop 0.43164.
  const float drop = 9.81f * Step * Step * 55.0f;
  EXPECT_NEAR(hips.GetTransform().Position().y, 10.0f - drop, 1e-4f);
  EXPECT_NEAR(leg.GetTransform().Position().y, 9.0f - drop, 1e-4f);
}

// ---------------------------------------------------------------------------------------

class Resting : public Bodies {
 protected:
  // The floor has a collider but no Rigidbody, so it is static and the pieces cannot push it.
  void SetUp() override {
    Bodies::SetUp();
    // The floor's top face at y = 0.
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  }
};

TEST_F(Resting, PiecesFallOntoTheFloorAndStay) {
  Rigidbody& cube = Body("Cube", {0, 3, 0});
  cube.GetGameObject().AddComponent<Engine::BoxCollider>();
  Rigidbody& ball = Body("Ball", {3, 2, 0});
  ball.GetGameObject().AddComponent<Engine::SphereCollider>();
  // In this test the name log means the body, not the fixture's message log.
  Rigidbody& log = Body("Log", {-3, 1, 0});
  auto& capsule = log.GetGameObject().AddComponent<Engine::CapsuleCollider>();
  // Direction 0 lays the capsule along x, so it rests on its side with its centre one radius,
  // 0.25, above the floor.
  capsule.SetDirection(0);
  capsule.SetRadius(0.25f);
  // 150 steps are 3 seconds. The longest fall, 2.5 for the cube, takes about 0.7, which leaves the
  // rest for settling.
  Steps(150);
  ExpectVectorNear(cube.GetTransform().Position(), {0, 0.5f, 0}, 2e-3f);
  ExpectVectorNear(ball.GetTransform().Position(), {3, 0.5f, 0}, 2e-3f);
  EXPECT_NEAR(log.GetTransform().Position().y, 0.25f, 2e-3f);
  for (Rigidbody* body : {&cube, &ball, &log}) {
    SCOPED_TRACE(body->GetName());
    // One step of gravity adds 0.196 to the speed, and a resting body may still carry that much.
    EXPECT_LT(body->Velocity().Magnitude(), 0.25f) << "no more than one step of gravity";
    EXPECT_LT(body->AngularVelocity().Magnitude(), 1e-3f);
  }
  ExpectVectorNear(cube.GetTransform().Up(), {0, 1, 0}, 1e-4f);
}

TEST_F(Resting, ATiltedBoxSettlesWithoutSinking) {
  Rigidbody& cube = Body("Cube", {0, 2, 0});
  cube.GetGameObject().AddComponent<Engine::BoxCollider>();
  cube.GetTransform().SetRotation(Quaternion::Euler(0, 0, 25));
  float lowest = 10.0f;
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    // The cube lands after about 26 steps, so the first 61 are left out to let the impact pass.
    // Bounds give the lowest corner at whatever angle the cube has.
    if (i > 60) lowest = std::min(lowest, cube.GetComponent<Engine::BoxCollider>()->GetBounds().Min().y);
  }
  EXPECT_GT(lowest, -0.02f) << "never deeper in the floor than a step's fall";
  EXPECT_LT(cube.Velocity().Magnitude(), 0.25f);
  // The centre is at 0.5 on a face and at 0.707 balanced on an edge, so 0.75 admits both.
  EXPECT_LT(cube.GetTransform().Position().y, 0.75f) << "down on a face or an edge";
}

TEST_F(Resting, ChildCollidersMoveWithTheirBody) {
  // A body whose only collider hangs 1 below it.
  Rigidbody& body = Body("Lamp", {0, 4, 0});
  Engine::GameObject& shade = Engine::GameObject::Create("Shade");
  shade.GetTransform().SetParent(&body.GetTransform(), false);
  shade.GetTransform().SetLocalPosition({0, -1, 0});
  // The shade has no Rigidbody of its own, so its collider belongs to the body on its parent.
  shade.AddComponent<Engine::SphereCollider>();
  Steps(150);
  // The sphere rests with its centre at 0.5, and the body stays 1 above it.
  EXPECT_NEAR(body.GetTransform().Position().y, 1.5f, 2e-3f);
  Engine::RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  // The ray meets the child's sphere at its top, y = 1, but the hit names the body that carries
  // it.
  EXPECT_EQ(hit.GetRigidbody(), &body);
  EXPECT_NEAR(hit.point.y, 1.0f, 2e-3f);
}

TEST_F(Resting, AStackOfTwo) {
  // The gaps are 0.1 under the lower box and 0.2 between the two, so both land instead of starting
  // in contact.
  Rigidbody& lower = Body("Lower", {0, 0.6f, 0});
  lower.GetGameObject().AddComponent<Engine::BoxCollider>();
  Rigidbody& upper = Body("Upper", {0, 1.8f, 0});
  upper.GetGameObject().AddComponent<Engine::BoxCollider>();
  Steps(150);
  EXPECT_NEAR(lower.GetTransform().Position().y, 0.5f, 0.02f);
  // The tolerance is wider than for the lower box because the upper one also inherits the lower
  // one's error.
  EXPECT_NEAR(upper.GetTransform().Position().y, 1.5f, 0.03f);
  EXPECT_NEAR(upper.GetTransform().Position().x, 0.0f, 1e-3f);
}

TEST_F(Resting, PiecesThroughTheFrameLoop) {
  Rigidbody& cube = Body("Cube", {0, 3, 0});
  cube.GetGameObject().AddComponent<Engine::BoxCollider>();
  // 3 seconds of frames hold the same 150 steps that the tests above run directly.
  Engine::Player::RunFor(3.0);
  EXPECT_NEAR(cube.GetTransform().Position().y, 0.5f, 2e-3f);
}

}  // namespace
}  // namespace Velmarin::Testing
