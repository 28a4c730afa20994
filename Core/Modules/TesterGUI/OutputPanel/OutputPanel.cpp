#include "Core/Modules/TesterGUI/OutputPanel/OutputPanel.h"

namespace Velmarin::TesterGUI::Output {

OutputPanel::OutputPanel(std::shared_ptr<Foldouts::ElementFactory> factory) : factory_(std::move(factory)) {}
OutputPanel::~OutputPanel() = default;

void OutputPanel::Setup(ITesterGUIService&) { setUp_ = true; }

void OutputPanel::Teardown() {
  setUp_ = false;
  consoleFoldout.reset();
}

void OutputPanel::SetConsoleVisibility(bool visible) {
  const auto element = container_ ? container_ : ContentElement();
  if (element) element->style.display = visible ? ::Engine::UIElements::DisplayStyle::Flex : ::Engine::UIElements::DisplayStyle::None;
}

}  // namespace Velmarin::TesterGUI::Output
