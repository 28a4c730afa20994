#pragma once
// The floating "ammo here" hint over an ammo crate: shown (popping in, then bobbing
// endlessly) when the player is down to one bullet, unless the crate is already broken;
// hidden on an ammo pickup or when all enemies are dead.

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Runtime/FieldList.h"

class Breakable;

class AmmoHintBannerBehaviour : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Engine::GameObject> hintBanner;
  // The crate's breakable (found at start on the same object).
  Engine::Ref<Breakable> breakable;
  Engine::Tweening::Sequence bannerSequence;

  void OnLowAmmo();
  void HideBanner();

  static void VisitFields(System::FieldList<AmmoHintBannerBehaviour>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  EventSubscriptions subscriptions_;
};
