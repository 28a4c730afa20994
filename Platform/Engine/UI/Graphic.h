#pragma once
// The base of visible canvas elements (images, texts): a colour and whether the element is
// a target of pointer events (`raycastTarget`). A graphic needs a RectTransform; it adds one
// when it awakes without.
//
// A graphic is hit by the pointer when it is enabled on an active object, is a raycast
// target, its canvas groups allow raycasts and the point lies in its rectangle (edges
// included).

#include <cstdint>

#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine::UI {

class Graphic : public ScriptBehaviour {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  RectTransform* GetRectTransform() const { return GetComponent<RectTransform>(); }
  // Whether a screen point hits the graphic (see above).
  bool IsHitAt(Vector2 screenPoint) const;

  static void VisitFields(System::FieldList<Graphic>& f) {
    f.NonPublic("color", &Graphic::color_).FormerlyNamed("m_Color");
    f.NonPublic("raycastTarget", &Graphic::raycastTarget_).FormerlyNamed("m_RaycastTarget");
  }

 protected:
  void Awake() override;

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace Engine::UI
