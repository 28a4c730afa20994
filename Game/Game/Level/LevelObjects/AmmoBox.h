#pragma once
// An ammo crate: beside a Breakable, when that prop breaks it shows "+<ammoAmount> AMMO"
// for 1.5 s and raises OnAmmoPickup (the character always receives 3 bullets).

#include <cstdint>

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

namespace Engine::UI {
class Text;
}

class Breakable;

class AmmoBox : public Engine::ScriptBehaviour {
 public:
  // The number shown on the banner.
  std::int32_t ammoAmount = 3;
  Engine::Ref<Engine::UI::Text> ammoText;
  Engine::Ref<Engine::GameObject> pickupBanner;

  void OnBreakableBreak(Breakable* breakable);

  static void VisitFields(System::FieldList<AmmoBox>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::Routine HideBannerLater();

  EventSubscriptions subscriptions_;
  Engine::Coroutine hideBanner_;
};
