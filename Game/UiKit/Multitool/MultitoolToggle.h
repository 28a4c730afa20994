#pragma once
// The kit's toggle: a switch that opens and closes linked windows and tells listeners when
// it turns on or off.
//
// - Its first frame finds its animator and rectangle; every enable finds the animator again
//   and triggers "OnIdle" (on) or "OffIdle" (off).
// - Pointer down triggers "Pressed". Pointer up inside the rectangle flips `isToggled`,
//   triggers "On" or "Off", updates the linked windows and raises `onToggleOn(this)` or
//   `onToggleOff(this)`. Released outside, the state stays: it triggers the current state's
//   name and updates the linked windows to it.
// - Linked windows (MultitoolWindowController): on, `objectToDisable` closes (unless it is
//   the toggle's own object) and `objectToEnable` opens; off, the other way round.
// - `SetToggled(value)` changes only the state and its trigger ("On"/"Off"); windows and
//   listeners are left alone.

#include "Game/UiKit/Multitool/MultitoolUiElement.h"
#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/UI/EventData.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/FieldList.h"

namespace Multitool {

class MultitoolToggle : public MultitoolUiElement,
                        public Engine::UI::IPointerDownHandler,
                        public Engine::UI::IPointerUpHandler {
 public:
  MultitoolToggle() = default;
  // Copies take the settings; listeners stay with the original.
  MultitoolToggle(const MultitoolToggle& other)
      : MultitoolUiElement(other),
        objectToEnable(other.objectToEnable),
        objectToDisable(other.objectToDisable),
        isToggled(other.isToggled) {}
  MultitoolToggle& operator=(const MultitoolToggle& other) {
    MultitoolUiElement::operator=(other);
    objectToEnable = other.objectToEnable;
    objectToDisable = other.objectToDisable;
    isToggled = other.isToggled;
    return *this;
  }

  Engine::Ref<Engine::GameObject> objectToEnable;
  Engine::Ref<Engine::GameObject> objectToDisable;
  bool isToggled = false;
  System::Event<MultitoolToggle*> onToggleOn;
  System::Event<MultitoolToggle*> onToggleOff;
  Engine::Ref<Engine::Animator> animator;
  Engine::Ref<Engine::UI::RectTransform> rectTransform;

  void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
  void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
  void SetToggled(bool value);
  void HandleObjectActivation();
  void DisableObject(bool on);
  void EnableObject(bool on);

  static void VisitFields(System::FieldList<MultitoolToggle>& f) {
    f.Public("objectToEnable", &MultitoolToggle::objectToEnable);
    f.Public("objectToDisable", &MultitoolToggle::objectToDisable);
    f.Public("isToggled", &MultitoolToggle::isToggled);
  }

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  void Trigger(const char* name);
  const char* StateName() const { return isToggled ? "On" : "Off"; }
};

}  // namespace Multitool
