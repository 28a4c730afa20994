#pragma once
// One icon-ad slot of the game's canvas UI ("Velmarin.CrossPromo.InteractiveIconsUI.InteractiveIconsUiSingleDisplay"):
// a raw image shows the icon's picture, a canvas group fades and blocks the slot. Slots made
// together load their first icons in the order of their `priority` (lower first, equal ones in
// the order they started), once the service has an icon ready. A tap clicks the icon and
// replaces it by a fresh one (asked for while the tapped one still counts as on screen, so the
// new one promotes another app whenever one is ready). `Hide()` keeps the slot hidden until
// `Show()`. The slot is hidden while it has no loaded icon. Main thread.

#include <cstdint>
#include <memory>

#include "Core/Modules/CrossPromo/InteractiveIcons/InteractiveIcon.h"
#include "Core/Modules/CrossPromo/Utility/PriorityQueue.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/CanvasGroup.h"
#include "Platform/Engine/UI/EventData.h"
#include "Platform/Engine/UI/RawImage.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::CrossPromo::InteractiveIconsUI {

class InteractiveIconsUiSingleDisplay : public ::Engine::ScriptBehaviour, public ::Engine::UI::IPointerClickHandler {
 public:
  // The editor's settings.
  bool loadAdAtStart = true;
  std::int32_t priority = 1;
  ::Engine::Ref<::Engine::UI::RawImage> image;
  ::Engine::Ref<::Engine::UI::CanvasGroup> canvasGroup;

  // Clears the forced hiding; shows the loaded icon, or fetches a new one.
  void Show();
  // Hides the slot until Show().
  void Hide();
  // Replaces the slot's icon by a new one.
  void NextAd();
  // Stops the slot's routines and destroys its icon.
  void Unload();

  bool IsVisible() const { return isVisible_; }
  const std::shared_ptr<InteractiveIcons::InteractiveIcon>& Ad() const { return ad_; }
  System::Event<InteractiveIconsUiSingleDisplay&>& Shown() { return shown_; }
  System::Event<InteractiveIconsUiSingleDisplay&>& Hidden() { return hidden_; }

  void OnPointerClick(::Engine::UI::PointerEventData& eventData) override;

  // Shared by every slot: the slots waiting for their first icon, and whether the start-up
  // that serves them already runs.
  static inline PriorityQueue<::Engine::Ref<InteractiveIconsUiSingleDisplay>> InitQueue;
  static inline bool alreadyStartedInit = false;

  static void VisitFields(System::FieldList<InteractiveIconsUiSingleDisplay>& f) {
    f.Public("loadAdAtStart", &InteractiveIconsUiSingleDisplay::loadAdAtStart);
    f.Public("priority", &InteractiveIconsUiSingleDisplay::priority);
    f.Public("image", &InteractiveIconsUiSingleDisplay::image);
    f.Public("canvasGroup", &InteractiveIconsUiSingleDisplay::canvasGroup);
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  ::Engine::Routine StartRoutine();
  ::Engine::Routine LoadFirst();
  ::Engine::Routine Replace();
  // Shows `icon` once its picture is done loading; a picture that failed leaves the slot hidden.
  ::Engine::Routine ShowWhenLoaded(std::shared_ptr<InteractiveIcons::InteractiveIcon> icon);
  void SetVisible(bool visible);

  std::shared_ptr<InteractiveIcons::InteractiveIcon> ad_;
  bool forceHide_ = false;
  bool isVisible_ = false;
  System::Event<InteractiveIconsUiSingleDisplay&> shown_, hidden_;
};

}  // namespace Velmarin::CrossPromo::InteractiveIconsUI
