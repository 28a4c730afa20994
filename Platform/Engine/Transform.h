#pragma once
// The position, rotation and scale of a scene object, and its place in the hierarchy:
// a parent (none at the root of a scene) and ordered children.
//
// Local values are relative to the parent. World values combine the parents' poses:
// position = parent position + parent rotation * (parent scale * local position), with the
// scales multiplied component by component (exact for uniform and axis-aligned scales).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Vector3.h"

namespace Engine {

// The frame a rotation is given in: the world's axes or the object's own.
enum class Space : std::int32_t { World = 0, Self = 1 };

class Transform final : public Component {
 public:
  Transform() = default;

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 value) { localPosition_ = value; }
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion value) { localRotation_ = value; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 value) { localScale_ = value; }

  Vector3 Position() const;
  void SetPosition(Vector3 value);
  Quaternion Rotation() const;
  void SetRotation(Quaternion value);
  // The scale in the world (the product of the local scales up to the root).
  Vector3 LossyScale() const;

  void SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
  }

  // The object's axes in the world.
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  // Turns the object so that its z axis points along `direction`, its y axis as near the
  // world's up as that allows (a zero direction changes nothing).
  void SetForward(Vector3 direction);

  // Turns the object so that its z axis points at the point (or at the target's position)
  // and its y axis as near `worldUp` as that allows. Looking at its own position changes
  // nothing.
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::Up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up()) { LookAt(target.Position(), worldUp); }
  // Rotates by Euler angles (degrees, z then x then y) or about an axis, in the object's own
  // frame (Self) or the world's.
  void Rotate(Vector3 eulerAngles, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
  // Rotates about an axis through a world point: the position moves, the rotation turns.
  void RotateAround(Vector3 point, Vector3 axis, float angle);

  // A point or direction of the object's own space in the world, and back (the same rules
  // as Position: scales per component).
  Vector3 TransformPoint(Vector3 localPoint) const;
  Vector3 InverseTransformPoint(Vector3 worldPoint) const;
  Vector3 TransformDirection(Vector3 localDirection) const { return Rotation() * localDirection; }
  Vector3 InverseTransformDirection(Vector3 worldDirection) const { return Rotation().Inverse() * worldDirection; }

  Transform* GetParent() const { return parent_; }
  // Moves the object under `parent` (nullptr: to the root of its scene), as its last child.
  // With `worldPositionStays` the world pose is kept, otherwise the local one. Moving an
  // object under itself or one of its children is refused with an error line.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  std::size_t ChildCount() const { return children_.size(); }
  // The child at `index`; an index out of range throws `System::ArgumentOutOfRangeException`.
  Transform& GetChild(std::size_t index) const;
  std::size_t GetSiblingIndex() const;
  // Whether this is `parent` or lies below it.
  bool IsChildOf(const Transform& parent) const;
  // The descendant at a path of child names ("Model/Muzzle": the first child named "Model",
  // then its first child named "Muzzle"), inactive ones included; nullptr when there is none.
  Transform* Find(std::string_view path) const;

 private:
  friend class World;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace Engine
