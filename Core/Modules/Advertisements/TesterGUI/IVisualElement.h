#pragma once
// A panel of the advertisements test page: something that builds (once) and returns the
// root element of its part of the page.

#include <memory>

#include "Platform/Engine/UIElements/VisualElement.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements::TesterGUI {

class IVisualElement : public virtual System::Object {
 public:
  ~IVisualElement() override = default;
  // The panel's root element; null when it cannot be built.
  virtual std::shared_ptr<::Engine::UIElements::VisualElement> GetVisualElement() = 0;
};

}  // namespace Velmarin::Advertisements::TesterGUI
