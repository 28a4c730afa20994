#pragma once
// A group of icon slots ("Velmarin.CrossPromo.InteractiveIconsUI.IconContainer"): the slots on
// its own object and its active children when it is made. The group's canvas group is opaque
// and interactable while any slot is visible, transparent and blocked once none is. Main thread.

#include <vector>

#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIconsUiSingleDisplay.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/CanvasGroup.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::CrossPromo::InteractiveIconsUI {

class IconContainer : public ::Engine::ScriptBehaviour {
 public:
  ::Engine::Ref<::Engine::UI::CanvasGroup> canvasGroup;

  const std::vector<::Engine::Ref<InteractiveIconsUiSingleDisplay>>& Icons() const { return icons_; }

  static void VisitFields(System::FieldList<IconContainer>& f) {
    f.Public("canvasGroup", &IconContainer::canvasGroup);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSlotShown(InteractiveIconsUiSingleDisplay& slot);
  void OnSlotHidden(InteractiveIconsUiSingleDisplay& slot);

  std::vector<::Engine::Ref<InteractiveIconsUiSingleDisplay>> icons_;
};

}  // namespace Velmarin::CrossPromo::InteractiveIconsUI
