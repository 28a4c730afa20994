/*
 * Works out a canvas element's rectangle on demand, while its place is kept in the Transform's
 * local position. Sizes come from above: GetRect asks ParentRect, which asks the parent's GetRect,
 * and so on up to an object whose parent is none or has no RectTransform. Positions go through
 * ReferencePoint, which the getters subtract from the local position and the setters add back.
 * Nothing is cached, so a change higher up shows in the next call.
 */
#include "Platform/Engine/UI/RectTransform.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Transform.h"

namespace Engine::UI {

namespace {
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

Vector3 LocalToWorld(const Transform& t, Vector3 local) {
  return t.Position() + t.Rotation() * Vector3::Scale(t.LossyScale(), local);
}

Vector3 WorldToLocal(const Transform& t, Vector3 world) {
  const Vector3 s = t.LossyScale();
  const Vector3 v = t.Rotation().Inverse() * (world - t.Position());
  // An axis scaled to zero cannot be undone, so it yields 0 instead of dividing by zero.
  return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f, s.z != 0.0f ? v.z / s.z : 0.0f};
}

Rect RectTransform::ParentRect() const {
  const Transform* parent = GetTransform().GetParent();
  if (!parent) return {};
  const RectTransform* p = parent->GetGameObject().GetComponent<RectTransform>();
  return p ? p->GetRect() : Rect{};
}

Vector2 RectTransform::ReferencePoint() const {
  const Rect p = ParentRect();
  // The pivot picks the spot between the anchors. In a parent rectangle of (-100, -50, 200, 100),
  // anchors both at (1, 1) give (100, 50).
  const Vector2 anchor = Lerp(anchorMin_, anchorMax_, pivot_);
  return {p.x + p.width * anchor.x, p.y + p.height * anchor.y};
}

Vector2 RectTransform::AnchoredPosition() const {
  const Vector3 local = GetTransform().LocalPosition();
  const Vector2 ref = ReferencePoint();
  return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  Transform& t = GetTransform();
  const Vector2 ref = ReferencePoint();
  t.SetLocalPosition({ref.x + value.x, ref.y + value.y, t.LocalPosition().z});
}

Vector3 RectTransform::AnchoredPosition3D() const {
  const Vector2 a = AnchoredPosition();
  return {a.x, a.y, GetTransform().LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
  const Vector2 ref = ReferencePoint();
  GetTransform().SetLocalPosition({ref.x + value.x, ref.y + value.y, value.z});
}

void RectTransform::SetAnchorMin(Vector2 value) {
  // Must be read before the anchor changes, as it is measured from the old reference point.
  const Vector2 kept = AnchoredPosition();
  anchorMin_ = value;
  SetAnchoredPosition(kept);
}

void RectTransform::SetAnchorMax(Vector2 value) {
  const Vector2 kept = AnchoredPosition();
  anchorMax_ = value;
  SetAnchoredPosition(kept);
}

void RectTransform::SetPivot(Vector2 value) {
  const Vector2 kept = AnchoredPosition();
  pivot_ = value;
  SetAnchoredPosition(kept);
}

Rect RectTransform::GetRect() const {
  const Rect p = ParentRect();
  // A parent 200 wide with anchors 0 to 1 and a size delta of -20 gives 180; a pivot of 0.5 then
  // puts the left edge at -90.
  const float w = p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  const float h = p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect p = ParentRect();
  if (axis == Axis::Horizontal) {
    // GetRect's sum solved for the size delta: 50 wide under a 200 wide parent with anchors 0 to 1
    // stores -150.
    sizeDelta_.x = size - p.width * (anchorMax_.x - anchorMin_.x);
  } else {
    sizeDelta_.y = size - p.height * (anchorMax_.y - anchorMin_.y);
  }
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = GetRect();
  const Transform& t = GetTransform();
  return {LocalToWorld(t, {r.XMin(), r.YMin(), 0.0f}), LocalToWorld(t, {r.XMin(), r.YMax(), 0.0f}),
          LocalToWorld(t, {r.XMax(), r.YMax(), 0.0f}), LocalToWorld(t, {r.XMax(), r.YMin(), 0.0f})};
}

RectTransform& EnsureRectTransform(GameObject& obj) {
  if (RectTransform* rt = obj.GetComponent<RectTransform>()) return *rt;
  return obj.AddComponent<RectTransform>();
}

}  // namespace Engine::UI
