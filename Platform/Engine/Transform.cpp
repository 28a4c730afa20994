#include "Platform/Engine/Transform.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/World.h"
#include "Platform/Runtime/Exception.h"

namespace Engine {

Vector3 Transform::Position() const {
  Vector3 p = localPosition_;
  for (const Transform* t = parent_; t; t = t->parent_) {
    p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
  }
  return p;
}

void Transform::SetPosition(Vector3 value) {
  if (!parent_) {
    localPosition_ = value;
    return;
  }
  const Vector3 relative = parent_->Rotation().Inverse() * (value - parent_->Position());
  const Vector3 scale = parent_->LossyScale();
  auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  localPosition_ = {divide(relative.x, scale.x), divide(relative.y, scale.y), divide(relative.z, scale.z)};
}

Quaternion Transform::Rotation() const {
  Quaternion q = localRotation_;
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

void Transform::SetRotation(Quaternion value) {
  localRotation_ = parent_ ? parent_->Rotation().Inverse() * value : value;
}

Vector3 Transform::LossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(t->localScale_, s);
  return s;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  World::Get().SetParent(*this, parent, worldPositionStays);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform& Transform::GetChild(std::size_t index) const {
  if (index >= children_.size()) throw System::ArgumentOutOfRangeException("index");
  return *children_[index];
}

std::size_t Transform::GetSiblingIndex() const { return World::Get().SiblingIndex(*this); }

bool Transform::IsChildOf(const Transform& parent) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &parent) return true;
  }
  return false;
}

}  // namespace Engine
