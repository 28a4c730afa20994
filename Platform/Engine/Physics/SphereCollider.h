#pragma once
// A sphere: `center` in the object's local space and `radius` (0.5 by default), scaled in the
// world by the largest absolute component of the transform's lossy scale.

#include "Platform/Engine/Physics/Collider.h"

namespace Engine {

class SphereCollider final : public Collider {
 public:
  SphereCollider() = default;

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 value);
  float Radius() const { return radius_; }
  void SetRadius(float value);

  Detail::WorldShape ShapeAt(const Detail::WorldPose& pose) const override;

  static void VisitFields(System::FieldList<SphereCollider>& f) {
    f.NonPublic("center", &SphereCollider::center_).FormerlyNamed("m_Center");
    f.NonPublic("radius", &SphereCollider::radius_).FormerlyNamed("m_Radius");
  }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace Engine
