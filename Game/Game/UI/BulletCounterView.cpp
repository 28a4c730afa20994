/*
 * Mirrors the player's bullets as a row of icons, driven by hub events. The list `bullets` follows
 * the order in which AddIcons creates the icons, so a shot takes the newest one away. A new player
 * discards the row and fills it again from that player's count.
 */
#include "Game/Game/UI/BulletCounterView.h"

#include <algorithm>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Platform/Engine/Object.h"

void BulletCounterView::Awake() {
  subscriptions_.Add(ActionManager::OnShoot, this, &BulletCounterView::OnShoot);
  subscriptions_.Add(ActionManager::OnPlayerInitiated, this, &BulletCounterView::OnPlayerInitiated);
  subscriptions_.Add(ActionManager::OnAmmoPickup, this, &BulletCounterView::OnAmmoPickup);
}

void BulletCounterView::OnDestroy() { subscriptions_.RemoveAll(); }

void BulletCounterView::OnPlayerInitiated(PlayerController* player) {
  Engine::Transform& row = GetTransform();
  const Engine::GameObject* keep = bulletViewTemplate.Get();
  for (std::size_t i = 0; i < row.ChildCount(); ++i) {
    Engine::GameObject& child = row.GetChild(i).GetGameObject();
    // The template is skipped because AddIcons still has to copy it after this loop.
    if (&child != keep) Engine::Object::Destroy(child);
  }
  bullets.clear();
  // A null player leaves the row empty.
  AddIcons(player != nullptr ? player->bulletCount : 0);
}

void BulletCounterView::OnShoot() {
  // Icons destroyed by someone else are gone from the row already.
  std::erase_if(bullets, [](const Engine::Ref<Engine::Transform>& icon) { return !icon; });
  // A shot with no icons left is ignored, since back() on an empty vector is undefined.
  if (bullets.empty()) return;
  Engine::Object::Destroy(bullets.back()->GetGameObject());
  bullets.pop_back();
}

void BulletCounterView::OnAmmoPickup() { AddIcons(AmmoPickupIcons); }

void BulletCounterView::AddIcons(std::int32_t count) {
  Engine::GameObject* icon = bulletViewTemplate.Get();
  if (icon == nullptr) return;
  // A zero or negative count adds nothing.
  for (std::int32_t i = 0; i < count; ++i) {
    Engine::GameObject& made = Engine::Object::Instantiate(*icon, &GetTransform());
    bullets.emplace_back(made.GetTransform());
  }
}
