/*
 * Shows a message in the status bar's label and fades it with a scheduled item. DisplayStatus sets
 * the text and returns fadePhase to 0; each Fade run raises it towards 1 and derives colour and
 * opacity from it. Without a status bar, messages are dropped.
 */
#include "Core/Modules/TesterGUI/Output/StatusDisplayer.h"

#include <algorithm>

#include "Core/Modules/TesterGUIInterface/Styles/UIStyles.h"
#include "Platform/Engine/Time.h"

namespace Velmarin::TesterGUI::Output {

namespace UI = ::Engine::UIElements;

StatusDisplayer::StatusDisplayer(UI::UIDocument& uiDocument) {
  if (const auto& root = uiDocument.rootVisualElement()) statusBar = root->Q(Styles::UIObjectNames::StatusBar);
  if (!statusBar) return;
  statusLabel = statusBar->Q<UI::Label>();
  if (!statusLabel) {
    statusLabel = std::make_shared<UI::Label>();
    statusLabel->AddToClassList(Styles::UIStyles::statusText);
    statusBar->Add(statusLabel);
  }
}

void StatusDisplayer::DisplayStatus(const std::string& message) {
  if (!statusLabel) return;
  statusLabel->text = message;
  *fadePhase = 0.0f;
  // The running item picks up the reset phase; a second one would advance it twice as fast.
  if (previousItem && previousItem->IsActive()) return;
  std::weak_ptr<UI::Label> label = statusLabel;
  // Only this object owns fadePhase, so a failed lock means the captured this is gone.
  std::weak_ptr<float> phase = fadePhase;
  previousItem = statusLabel->schedule().Execute([this, label, phase] {
    if (label.lock() && phase.lock()) Fade();
  });
  previousItem->Every(0).Until([phase] {
    const auto p = phase.lock();
    return !p || *p >= 1.0f;
  });
}

void StatusDisplayer::Fade() {
  *fadePhase = std::min(1.0f, *fadePhase + ::Engine::Time::DeltaTime() * fadeSpeed);
  const float f = std::clamp(*fadePhase, 0.0f, 1.0f);
  statusLabel->style.color = ::Engine::Color(color.r + (1.0f - color.r) * f, color.g + (1.0f - color.g) * f,
                                             color.b + (1.0f - color.b) * f, color.a + (1.0f - color.a) * f);
  // Halfway, f = 0.5 gives 1 + 0.5 * (0.4 - 1) = 0.7.
  statusLabel->style.opacity = 1.0f + f * (targetOpacity - 1.0f);
}

}  // namespace Velmarin::TesterGUI::Output
