#pragma once
// The base of controls the pointer can press (buttons): whether it takes input
// (`interactable`, and every canvas group above it), and the state a real engine would draw
// it in (normal, highlighted under the pointer, pressed, selected, disabled).
//
// Pressing an interactable control with the left button makes it the event system's
// selection.

#include <cstdint>

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/EventData.h"
#include "Platform/Engine/UI/Graphic.h"

namespace Engine::UI {

enum class SelectionState : std::int32_t { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

class Selectable : public ScriptBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  Selectable() = default;
  Selectable(const Selectable& other);
  Selectable& operator=(const Selectable& other);

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // `interactable` and the canvas groups on the object and above it allow input.
  bool IsInteractable() const;
  SelectionState CurrentSelectionState() const;

  Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

  static void VisitFields(System::FieldList<Selectable>& f) {
    f.NonPublic("interactable", &Selectable::interactable_).FormerlyNamed("m_Interactable");
    f.NonPublic("targetGraphic", &Selectable::targetGraphic_).FormerlyNamed("m_TargetGraphic");
  }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  bool selected_ = false;
};

}  // namespace Engine::UI
