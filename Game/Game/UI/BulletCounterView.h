#pragma once
// The HUD's row of bullet icons: one icon per bullet the player still has.
//
// - `OnPlayerInitiated(player)`: the row is rebuilt: every child of the counter is destroyed
//   (the icon template is spared when it sits in the row), `bullets` emptied, then
//   `player.bulletCount` icons made from `bulletViewTemplate` as children of the counter.
//   A level start that announces an old and a new player in one frame rebuilds twice and
//   ends with the new player's count.
// - `OnShoot`: the last icon is destroyed and removed; with no icon left nothing changes.
// - `OnAmmoPickup`: three icons more (the player gains three bullets).
// Without a template no icon is made. Driven only by the hub; it changes no game state.

#include <cstdint>
#include <vector>

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/FieldList.h"

class PlayerController;

class BulletCounterView : public Engine::ScriptBehaviour {
 public:
  static constexpr std::int32_t AmmoPickupIcons = 3;

  // The icons on screen, in row order.
  std::vector<Engine::Ref<Engine::Transform>> bullets;
  Engine::Ref<Engine::GameObject> bulletViewTemplate;

  void OnShoot();
  void OnPlayerInitiated(PlayerController* player);
  void OnAmmoPickup();

  static void VisitFields(System::FieldList<BulletCounterView>& f) {
    f.Public("bullets", &BulletCounterView::bullets);
    f.Public("bulletViewTemplate", &BulletCounterView::bulletViewTemplate);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void AddIcons(std::int32_t count);

  EventSubscriptions subscriptions_;
};
