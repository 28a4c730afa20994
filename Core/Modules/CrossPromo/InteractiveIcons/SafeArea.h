#pragma once
// An element of the retained-mode UI ("SafeArea" in layout files) that keeps its content
// inside the device screen's safe area: it grows and shrinks with its parent and, whenever its
// panel lays it out, sets its four margins to the screen's unsafe edges in panel coordinates
// (left and top from the safe area's left edge and the screen height above its top edge, right
// and bottom from the screen width beyond its right edge and its bottom edge). It never takes
// the pointer itself. Outside a runtime panel the margins stay as they are.

#include <string_view>

#include "Platform/Engine/UIElements/VisualElement.h"

namespace Velmarin::CrossPromo::InteractiveIconsUI {

class SafeArea : public ::Engine::UIElements::VisualElement {
 public:
  SafeArea();
  std::string_view TypeName() const override { return "SafeArea"; }

 private:
  void OnGeometryChanged();
};

}  // namespace Velmarin::CrossPromo::InteractiveIconsUI
