#pragma once
// The tool's status line: the first label of the layout's "statusBar" (or a label with the
// class "warning" that it adds there). Each message starts in green at full opacity and
// fades to white at opacity 0.4 over half a second of game time, through the label's UI
// scheduler; a message during a running fade restarts that fade.

#include <memory>
#include <string>

#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/UIElements/Scheduler.h"
#include "Platform/Engine/UIElements/UIDocument.h"
#include "Platform/Engine/UIElements/VisualElement.h"

namespace Velmarin::TesterGUI::Output {

class StatusDisplayer {
 public:
  explicit StatusDisplayer(::Engine::UIElements::UIDocument& uiDocument);

  void DisplayStatus(const std::string& message);

  const std::shared_ptr<::Engine::UIElements::Label>& StatusLabel() const { return statusLabel; }
  float FadePhase() const { return *fadePhase; }

  std::shared_ptr<::Engine::UIElements::VisualElement> statusBar;
  std::shared_ptr<::Engine::UIElements::Label> statusLabel;
  float targetOpacity = 0.4f;
  std::shared_ptr<::Engine::UIElements::ScheduledItem> previousItem;
  float fadeSpeed = 2.0f;
  ::Engine::Color color{0.0f, 1.0f, 0.2f, 1.0f};

 private:
  void Fade();
  std::shared_ptr<float> fadePhase = std::make_shared<float>(0.0f);
};

}  // namespace Velmarin::TesterGUI::Output
