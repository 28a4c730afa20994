/*
 * Computes world poses on demand from the local values by walking the parent links; no world value
 * is cached, so a change to a parent shows in its descendants at the next read. World setters
 * convert back into the parent's space and store only local values. Changes of parent and sibling
 * lookups go through World. Each world read costs one step per ancestor.
 */
#include "Platform/Engine/Transform.h"

#include <algorithm>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/World.h"
#include "Platform/Runtime/Exception.h"

namespace Engine {

Vector3 Transform::Position() const {
  Vector3 p = localPosition_;
  for (const Transform* t = parent_; t; t = t->parent_) {
    // Scale, then rotate, then translate, one ancestor at a time from the nearest up. With an
    // unrotated parent at x = 10 with scale 2, a local x of 1 becomes 2 * 1 + 10 = 12.
    p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
  }
  return p;
}

void Transform::SetPosition(Vector3 value) {
  if (!parent_) {
    localPosition_ = value;
    return;
  }
  // Undoes the parent's pose in reverse order: translation, rotation, then scale. For the same
  // parent, a world x of 12 gives (12 - 10) / 2 = 1.
  const Vector3 relative = parent_->Rotation().Inverse() * (value - parent_->Position());
  const Vector3 scale = parent_->LossyScale();
  // An axis scaled to zero has no inverse, so its local coordinate becomes 0 instead of infinity
  // or NaN.
  auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  localPosition_ = {divide(relative.x, scale.x), divide(relative.y, scale.y), divide(relative.z, scale.z)};
}

Quaternion Transform::Rotation() const {
  Quaternion q = localRotation_;
  // Quaternion products depend on order: each ancestor's rotation goes on the left, so it is
  // applied after those below it.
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

void Transform::SetForward(Vector3 direction) {
  if (direction.Normalized() == Vector3::Zero()) return;
  SetRotation(Quaternion::LookRotation(direction, Vector3::Up()));
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  const Vector3 direction = worldPosition - Position();
  if (direction.Normalized() == Vector3::Zero()) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Rotate(Vector3 eulerAngles, Space relativeTo) {
  const Quaternion turn = Quaternion::Euler(eulerAngles.x, eulerAngles.y, eulerAngles.z);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case below multiplies
    // on the left of the world rotation. Normalizing keeps rounding errors from building up over
    // repeated turns.
    localRotation_ = (localRotation_ * turn).Normalized();
  } else {
    SetRotation((turn * Rotation()).Normalized());
  }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
  const Quaternion turn = Quaternion::AngleAxis(angle, axis);
  if (relativeTo == Space::Self) {
    localRotation_ = (localRotation_ * turn).Normalized();
  } else {
    SetRotation((turn * Rotation()).Normalized());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
  const Quaternion turn = Quaternion::AngleAxis(angle, axis);
  // Turns the offset from the pivot, then adds the pivot back. With the pivot at x = 1, the object
  // at x = 3 and half a turn about y, the offset 2 becomes -2 and the object lands at x = -1.
  SetPosition(point + turn * (Position() - point));
  SetRotation((turn * Rotation()).Normalized());
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
  Vector3 p = localPoint;
  for (const Transform* t = this; t; t = t->parent_) {
    p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
  }
  return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
  // Recursion reaches the root first, so the point is brought down one level at a time, the
  // reverse of the upward walk in TransformPoint.
  const Vector3 p = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
  const Vector3 unrotated = localRotation_.Inverse() * (p - localPosition_);
  auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y), divide(unrotated.z, localScale_.z)};
}

Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const Transform* current = this;
  std::size_t start = 0;
  for (;;) {
    // Without a further slash, find gives npos and min turns it into the path's end, marking the
    // last part. In "Model/Muzzle" the parts end at 5 and 12. A trailing slash leaves an empty
    // last part, which matches only a child with an empty name.
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view name = path.substr(start, end - start);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->GetGameObject().GetName() == name) {
        // Only the first child of that name is followed; if the rest of the path fails below it,
        // later siblings of the same name are not tried.
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    if (end == path.size()) return const_cast<Transform*>(current);
    start = end + 1;
  }
}

bool Transform::IsChildOf(const Transform& parent) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &parent) return true;
  }
  return false;
}

}  // namespace Engine
