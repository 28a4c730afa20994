#pragma once
// The position, rotation and scale of a scene object, and its place in the hierarchy:
// a parent (none at the root of a scene) and ordered children.
//
// Local values are relative to the parent. World values combine the parents' poses:
// position = parent position + parent rotation * (parent scale * local position), with the
// scales multiplied component by component (exact for uniform and axis-aligned scales).

#include <cstddef>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Vector3.h"

namespace Engine {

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

  // The object's axes in the world.
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }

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

 private:
  friend class World;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace Engine
