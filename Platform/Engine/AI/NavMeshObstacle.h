#pragma once
// An obstacle that carves the navigation mesh while it is enabled on an active object: a
// box (`center`, `size`) or an upright capsule (`center`, `radius`; seen from above a disc),
// placed by its transform's world pose. The hole follows the obstacle; agents re-plan their
// paths when holes change. There is no local avoidance between moving things: an obstacle
// with `carving` off does nothing.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Engine/Behaviour.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {

enum class NavMeshObstacleShape : std::int32_t { Capsule = 0, Box = 1 };

class NavMeshObstacle final : public Behaviour {
 public:
  NavMeshObstacle();
  NavMeshObstacle(const NavMeshObstacle& other);
  NavMeshObstacle& operator=(const NavMeshObstacle& other) = default;
  ~NavMeshObstacle() override;

  NavMeshObstacleShape Shape() const { return shape_; }
  void SetShape(NavMeshObstacleShape value) { shape_ = value; }
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 value) { center_ = value; }
  Vector3 Size() const { return size_; }
  void SetSize(Vector3 value) { size_ = value; }
  float Radius() const { return radius_; }
  void SetRadius(float value) { radius_ = value; }
  float Height() const { return height_; }
  void SetHeight(float value) { height_ = value; }
  bool Carving() const { return carving_; }
  void SetCarving(bool value) { carving_ = value; }

  static void VisitFields(System::FieldList<NavMeshObstacle>& f) {
    f.NonPublic("shape", &NavMeshObstacle::shape_).FormerlyNamed("m_Shape");
    f.NonPublic("center", &NavMeshObstacle::center_).FormerlyNamed("m_Center");
    f.NonPublic("size", &NavMeshObstacle::size_).FormerlyNamed("m_Extents");
    f.NonPublic("radius", &NavMeshObstacle::radius_);
    f.NonPublic("height", &NavMeshObstacle::height_);
    f.NonPublic("carving", &NavMeshObstacle::carving_).FormerlyNamed("m_Carve");
  }

 private:
  NavMeshObstacleShape shape_ = NavMeshObstacleShape::Box;
  Vector3 center_;
  Vector3 size_ = Vector3::One();
  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool carving_ = true;
};

}  // namespace Engine

template <>
struct System::EnumNames<Engine::NavMeshObstacleShape> {
  using E = Engine::NavMeshObstacleShape;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::Capsule, "Capsule"}, {E::Box, "Box"}};
};
