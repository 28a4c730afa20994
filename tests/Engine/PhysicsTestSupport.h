/*
 * Builds the scenes that the ray and overlap tests query. Each shape helper goes through Place for
 * a named object with its pose and layer, attaches one collider to it and sets the collider's
 * dimensions. The helpers return references, so a test can go on to scale, move, disable or
 * destroy what it made.
 */
#pragma once
// Shared by the physics tests: objects carrying one collider, placed in one call.

#include <gtest/gtest.h>

#include <string>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Physics/BoxCollider.h"
#include "Platform/Engine/Physics/CapsuleCollider.h"
#include "Platform/Engine/Physics/Physics.h"
#include "Platform/Engine/Physics/Rigidbody.h"
#include "Platform/Engine/Physics/SphereCollider.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Transform.h"
#include "tests/Engine/EngineTest.h"
#include "tests/Support/VectorExpectations.h"

namespace Velmarin::Testing {

inline void ExpectVectorNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 1e-4f) {
  Velmarin::Testing::ExpectNear(actual, expected, tolerance);
}

class PhysicsTest : public EngineTest {
 protected:
  static Engine::GameObject& Place(const std::string& name, Engine::Vector3 position,
                                   Engine::Quaternion rotation = Engine::Quaternion::Identity(), std::int32_t layer = 0) {
    // The object gets no parent here, so position and rotation are its world pose; the shape
    // helpers add their collider only after both are set.
    Engine::GameObject& obj = Engine::GameObject::Create(name);
    obj.GetTransform().SetPosition(position);
    obj.GetTransform().SetRotation(rotation);
    obj.SetLayer(layer);
    return obj;
  }
  static Engine::BoxCollider& Box(const std::string& name, Engine::Vector3 position, Engine::Vector3 size,
                                  Engine::Quaternion rotation = Engine::Quaternion::Identity(), std::int32_t layer = 0) {
    auto& box = Place(name, position, rotation, layer).AddComponent<Engine::BoxCollider>();
    box.SetSize(size);
    return box;
  }
  static Engine::SphereCollider& Sphere(const std::string& name, Engine::Vector3 position, float radius,
                                        std::int32_t layer = 0) {
    auto& sphere = Place(name, position, Engine::Quaternion::Identity(), layer).AddComponent<Engine::SphereCollider>();
    sphere.SetRadius(radius);
    return sphere;
  }
  // Takes no rotation or layer, so a capsule starts unrotated on layer 0. It is laid down through
  // direction instead: 1 is the y axis, 0 the x axis.
  static Engine::CapsuleCollider& Capsule(const std::string& name, Engine::Vector3 position, float radius, float height,
                                          std::int32_t direction = 1) {
    auto& capsule = Place(name, position).AddComponent<Engine::CapsuleCollider>();
    capsule.SetRadius(radius);
    capsule.SetHeight(height);
    capsule.SetDirection(direction);
    return capsule;
  }
  // A hit without a collider gives "(none)", so a test can compare names after a miss without
  // checking the query's result first.
  static std::string NameOf(const Engine::RaycastHit& hit) { return hit.collider ? hit.collider->GetName() : "(none)"; }
};

}  // namespace Velmarin::Testing
