#pragma once
// The red flash over the screen when an enemy's attack hits the player: the canvas group on
// the component's object is see-through from the start; OnEnemyHitted sets it opaque and
// fades it out over 0.5 s; a level start stops the fade and clears it at once.

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Engine/UI/CanvasGroup.h"
#include "Platform/Engine/Vector3.h"

class LevelBehaviour;

class DamageOverlayBehaviour : public Engine::ScriptBehaviour {
 public:
  static constexpr float FadeDuration = 0.5f;

  Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
  Engine::Tweening::Tween fadeTween;

  void OnEnemyHitted(float damage, Engine::Vector3 attackerPosition);
  void OnLevelStarted(LevelBehaviour* level);

  // Nothing authored: the component finds what it drives on its own object.
  static void VisitFields(System::FieldList<DamageOverlayBehaviour>& f) { (void)f; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  EventSubscriptions subscriptions_;
};
