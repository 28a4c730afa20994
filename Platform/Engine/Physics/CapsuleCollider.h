#pragma once
// A capsule: a cylinder with half-sphere ends, `height` long from end to end (2 by default,
// never less than twice the radius) with `radius` 0.5, along the local axis `direction`
// (0 x, 1 y (the default), 2 z), around `center`. In the world the height scales with the
// lossy scale of its own axis and the radius with the larger of the two others.

#include <cstdint>

#include "Platform/Engine/Physics/Collider.h"

namespace Engine {

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() = default;

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 value);
  float Radius() const { return radius_; }
  void SetRadius(float value);
  float Height() const { return height_; }
  void SetHeight(float value);
  std::int32_t Direction() const { return direction_; }
  // 0, 1 or 2; another value is refused with an error line.
  void SetDirection(std::int32_t value);

  Detail::WorldShape ShapeAt(const Detail::WorldPose& pose) const override;

  // `direction` is written as given; keep it 0, 1 or 2.
  static void VisitFields(System::FieldList<CapsuleCollider>& f) {
    f.NonPublic("center", &CapsuleCollider::center_).FormerlyNamed("m_Center");
    f.NonPublic("radius", &CapsuleCollider::radius_).FormerlyNamed("m_Radius");
    f.NonPublic("height", &CapsuleCollider::height_).FormerlyNamed("m_Height");
    f.NonPublic("direction", &CapsuleCollider::direction_).FormerlyNamed("m_Direction");
  }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  std::int32_t direction_ = 1;
};

}  // namespace Engine
