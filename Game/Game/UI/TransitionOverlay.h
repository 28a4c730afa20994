#pragma once
// The full-screen fade between levels, played by the animator on its own object:
// `FadeOut` (FadeScreen, OnLevelSinkTransition) resets the trigger "FadeIn" and sets
// "FadeOut"; `FadeIn` (OnLevelStarted) resets "FadeOut" and sets "FadeIn". Without an
// animator nothing happens. The two animations are content.

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class LevelBehaviour;

class TransitionOverlay : public Engine::ScriptBehaviour {
 public:
  void FadeOut();
  void FadeIn(LevelBehaviour* level);

  // Nothing authored: the component finds what it drives on its own object.
  static void VisitFields(System::FieldList<TransitionOverlay>& f) { (void)f; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  EventSubscriptions subscriptions_;
};
