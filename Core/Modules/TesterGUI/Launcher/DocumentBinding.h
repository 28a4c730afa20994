#pragma once
// Fills the shown layout on every attach of the Tester GUI: the header, the close button,
// the split slider between pages and console ("TESTERGUI_LAYOUT", 20 to 80, default 34), the
// DPI slider ("TESTERGUI_DPI", 90 to 300, default 160), the console in "OutputPanel" and one
// section per page in "ToolbarPanel" (the last opened page, "FoldoutPref", opens again).
// Elements missing from the layout are skipped. The constructor does all the binding.

#include <string_view>
#include <utility>

#include "Platform/Engine/UIElements/UIDocument.h"
#include "Platform/Engine/UIElements/Widgets.h"

namespace Velmarin::TesterGUI {
class TesterGUIService;
}

namespace Velmarin::TesterGUI::Launcher {

class DocumentBinding {
 public:
  static constexpr std::string_view layoutScaleKey = "TESTERGUI_LAYOUT";
  static constexpr std::string_view dpiKey = "TESTERGUI_DPI";
  static constexpr float DefaultLayout = 34.0f;
  static constexpr float DefaultDPI = 160.0f;
  static constexpr std::pair<int, int> LayoutScaleRange() { return {20, 80}; }
  static constexpr std::pair<int, int> DPIScaleRange() { return {90, 300}; }

  DocumentBinding(::Engine::UIElements::UIDocument& uiDocument, TesterGUIService& service);

  std::shared_ptr<::Engine::UIElements::VisualElement> tools;
  std::shared_ptr<::Engine::UIElements::Button> closeButton;

 private:
  void BindPages(::Engine::UIElements::VisualElement& root, TesterGUIService& service);
};

}  // namespace Velmarin::TesterGUI::Launcher
