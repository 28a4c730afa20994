#pragma once
// A push button: a click (pointer released over the button it went down on) or a submit
// raises `OnClick()` when the button is enabled on an active object and interactable.
//
//   button.OnClick().Add([&] { ++presses; });

#include "Platform/Engine/UI/Selectable.h"
#include "Platform/Runtime/Event.h"

namespace Engine::UI {

class Button final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Button() = default;
  // Copies take the settings; the click handlers stay with the original.
  Button(const Button& other) : Selectable(other) {}
  Button& operator=(const Button& other) {
    Selectable::operator=(other);
    return *this;
  }

  System::Event<>& OnClick() { return onClick_; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 private:
  void Press();
  System::Event<> onClick_;
};

}  // namespace Engine::UI
