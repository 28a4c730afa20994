/*
 * Pads an element by the screen's unsafe edges: the constructor registers a geometry callback,
 * which converts the edge offsets to panel coordinates and writes them as margins.
 */
#include "Core/Modules/CrossPromo/InteractiveIcons/SafeArea.h"

#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::CrossPromo::InteractiveIconsUI {

using namespace ::Engine::UIElements;

SafeArea::SafeArea() {
  style.flexGrow = 1.0f;
  style.flexShrink = 1.0f;
  RegisterGeometryChangedCallback([this] { OnGeometryChanged(); });
}

void SafeArea::OnGeometryChanged() {
  pickingMode = PickingMode::Ignore;
  const ::Engine::ScreenRect safe = ::Engine::Screen::SafeArea();
  const auto width = static_cast<float>(::Engine::Screen::Width());
  const auto height = static_cast<float>(::Engine::Screen::Height());
  try {
    // The safe area's y counts up from the bottom, so with a height of 2400 and a yMax of 2300 the
    // top offset is 100 before conversion.
    const ::Engine::Vector2 leftTop = RuntimePanelUtils::ScreenToPanel(panel(), {safe.x, height - safe.yMax()});
    const ::Engine::Vector2 rightBottom = RuntimePanelUtils::ScreenToPanel(panel(), {width - safe.xMax(), safe.y});
    // Both conversions come before the first write, so an exception from either leaves all four
    // margins unchanged.
    style.marginLeft = leftTop.x;
    style.marginTop = leftTop.y;
    style.marginRight = rightBottom.x;
    style.marginBottom = rightBottom.y;
  } catch (const System::InvalidCastException&) {
    // Not in a runtime panel: nothing to pad against.
  }
}

}  // namespace Velmarin::CrossPromo::InteractiveIconsUI
