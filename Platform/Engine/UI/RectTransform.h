#pragma once
// The rectangle of a canvas element: anchors in the parent's rectangle, a pivot, a size and
// the anchored position. It sits next to the object's Transform (every object has one) and
// reads and writes the Transform's local position, so moving the transform moves the
// rectangle and the other way round.
//
// With the parent's rectangle P (the parent's RectTransform; none at a canvas root, whose
// Canvas sizes it to the screen):
// - the anchor reference point is P.min + P.size * lerp(anchorMin, anchorMax, pivot);
// - local position (x, y) = reference point + anchored position (z is the transform's own);
// - the rectangle's size is P.size * (anchorMax - anchorMin) + sizeDelta;
// - the rectangle in its own space is (-pivot * size, size) (`GetRect()`).
// Changing anchors or the pivot keeps the anchored position (the element moves with its
// anchors). A change of the parent's size keeps the element's local position.
//
// Defaults: anchors and pivot at the centre (0.5, 0.5), size (100, 100).

#include <array>
#include <cstdint>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine {

// An axis-aligned rectangle: its lower-left corner and size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const Rect&) const = default;

  // Content and configuration write it {"x": 0, "y": 0, "width": 1, "height": 1}.
  static void VisitFields(System::FieldList<Rect>& f) {
    f.Public("x", &Rect::x);
    f.Public("y", &Rect::y);
    f.Public("width", &Rect::width);
    f.Public("height", &Rect::height);
  }
};

namespace UI {

enum class Axis : std::int32_t { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Component {
 public:
  RectTransform() = default;

  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 value);
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 value);
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 value);
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 value) { sizeDelta_ = value; }

  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 value);
  Vector3 AnchoredPosition3D() const;
  void SetAnchoredPosition3D(Vector3 value);

  // The rectangle in the element's own space.
  Rect GetRect() const;
  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // The corners in the world: lower left, upper left, upper right, lower right.
  std::array<Vector3, 4> GetWorldCorners() const;

  // The parent element's rectangle in its own space (zero size without one).
  Rect ParentRect() const;

  // Content files set the anchors, pivot and size as they are; the element's place is its
  // transform's local position.
  static void VisitFields(System::FieldList<RectTransform>& f) {
    f.NonPublic("anchorMin", &RectTransform::anchorMin_).FormerlyNamed("m_AnchorMin");
    f.NonPublic("anchorMax", &RectTransform::anchorMax_).FormerlyNamed("m_AnchorMax");
    f.NonPublic("pivot", &RectTransform::pivot_).FormerlyNamed("m_Pivot");
    f.NonPublic("sizeDelta", &RectTransform::sizeDelta_).FormerlyNamed("m_SizeDelta");
  }

 private:
  Vector2 ReferencePoint() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
};

// A point of the object's own space in the world and back (position, rotation and the
// per-component world scale, as Transform composes them).
Vector3 LocalToWorld(const Transform& transform, Vector3 localPoint);
Vector3 WorldToLocal(const Transform& transform, Vector3 worldPoint);

// The element's RectTransform, added when it has none.
RectTransform& EnsureRectTransform(GameObject& obj);

}  // namespace UI
}  // namespace Engine
