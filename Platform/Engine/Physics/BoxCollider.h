#pragma once
// A box: `center` and `size` in the object's local space (size (1, 1, 1) by default). In the
// world it is scaled per axis by the transform's lossy scale and turned by its rotation.

#include "Platform/Engine/Physics/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
 public:
  BoxCollider() = default;

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 value);
  Vector3 Size() const { return size_; }
  void SetSize(Vector3 value);

  Detail::WorldShape ShapeAt(const Detail::WorldPose& pose) const override;

  static void VisitFields(System::FieldList<BoxCollider>& f) {
    f.NonPublic("center", &BoxCollider::center_).FormerlyNamed("m_Center");
    f.NonPublic("size", &BoxCollider::size_).FormerlyNamed("m_Size");
  }

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::One();
};

}  // namespace Engine
