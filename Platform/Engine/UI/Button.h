#pragma once
// A push button: a click (pointer released over the button it went down on) or a submit
// raises `OnClick()` when the button is enabled on an active object and interactable.
//
//   button.OnClick().Add([&] { ++presses; });
//
// Content files bind clicks too, as the button's `onClick` list of persistent calls, each a
// target object and a method name registered in ClickMethods; they run after the code
// listeners, in list order:
//
//   {"type": "Engine.UI.Button", "fields": {"onClick": [{"target": {"ref": 4}, "method": "SwitchPanel"}]}}
//
// A call whose target is gone is a warning; one whose target has no component with that
// method is an error line; the other calls still run.

#include <string>
#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/UI/Selectable.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine::UI {

// A click listener stored with the button.
struct PersistentCall {
  Ref<GameObject> target;
  std::string method;

  static void VisitFields(System::FieldList<PersistentCall>& f) {
    f.Public("target", &PersistentCall::target).FormerlyNamed("m_Target");
    f.Public("method", &PersistentCall::method).FormerlyNamed("m_MethodName");
  }
};

class Button final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Button() = default;
  // Copies take the settings and the persistent calls; the code listeners stay with the
  // original.
  Button(const Button& other) : Selectable(other), onClickCalls_(other.onClickCalls_) {}
  Button& operator=(const Button& other) {
    Selectable::operator=(other);
    onClickCalls_ = other.onClickCalls_;
    return *this;
  }

  System::Event<>& OnClick() { return onClick_; }
  std::vector<PersistentCall>& PersistentCalls() { return onClickCalls_; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

  static void VisitFields(System::FieldList<Button>& f) {
    f.NonPublic("onClick", &Button::onClickCalls_).FormerlyNamed("m_OnClick");
  }

 private:
  void Press();
  System::Event<> onClick_;
  std::vector<PersistentCall> onClickCalls_;
};

}  // namespace Engine::UI
