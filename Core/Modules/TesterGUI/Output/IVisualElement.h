#pragma once
// A part of the console's user interface that builds its own element tree: the console panel
// and the console page's filter sections. The owner adds the returned element to its page.

#include <memory>

#include "Platform/Engine/UIElements/VisualElement.h"

namespace Velmarin::TesterGUI::Output {

class IVisualElement {
 public:
  virtual ~IVisualElement() = default;
  virtual std::shared_ptr<::Engine::UIElements::VisualElement> GetVisualElement() = 0;
};

}  // namespace Velmarin::TesterGUI::Output
