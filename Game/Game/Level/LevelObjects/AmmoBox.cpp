/*
 * Ties an ammo pickup to the breaking of a prop. It hears the break of any prop through the shared
 * event and answers just the one whose Breakable sits on its own object. The subscription lasts
 * from Awake to OnDestroy, and the banner stays hidden from Start until that break.
 */
#include "Game/Game/Level/LevelObjects/AmmoBox.h"

#include <string>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Engine/YieldInstructions.h"

void AmmoBox::VisitFields(System::FieldList<AmmoBox>& f) {
  f.Public("ammoAmount", &AmmoBox::ammoAmount);
  f.Public("ammoText", &AmmoBox::ammoText);
  f.Public("pickupBanner", &AmmoBox::pickupBanner);
}

void AmmoBox::Awake() { subscriptions_.Add(ActionManager::OnBreakableBreak, this, &AmmoBox::OnBreakableBreak); }

void AmmoBox::OnDestroy() { subscriptions_.RemoveAll(); }

void AmmoBox::Start() {
  if (ammoText) ammoText->SetText(" ");
  if (pickupBanner) pickupBanner->SetActive(false);
}

void AmmoBox::OnBreakableBreak(Breakable* breakable) {
  if (!breakable || breakable != GetComponent<Breakable>()) return;
  if (ammoText) ammoText->SetText("+" + std::to_string(ammoAmount) + " AMMO");
  if (Engine::GameObject* banner = pickupBanner.Get()) {
    banner->SetActive(true);
    hideBanner_ = StartCoroutine(HideBannerLater());
  }
  // Raised even when the crate has no text or banner, so the pickup does not depend on its
  // display.
  if (ActionManager::OnAmmoPickup.HasHandlers()) ActionManager::OnAmmoPickup();
}

Engine::Routine AmmoBox::HideBannerLater() {
  co_await Engine::WaitForSeconds{1.5f};
  if (pickupBanner) pickupBanner->SetActive(false);
}
