/*
 * Shows and hides a hint banner on three game events: low ammo shows it, an ammo pickup or the
 * death of all enemies hides it. Awake subscribes and OnDestroy unsubscribes and stops the
 * animation, so no tween outlives the object it moves.
 */
#include "Game/Game/Level/LevelObjects/AmmoHintBannerBehaviour.h"

#include <cstdint>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"

namespace Tw = Engine::Tweening;

void AmmoHintBannerBehaviour::VisitFields(System::FieldList<AmmoHintBannerBehaviour>& f) {
  f.Public("hintBanner", &AmmoHintBannerBehaviour::hintBanner);
}

void AmmoHintBannerBehaviour::Awake() {
  subscriptions_.Add(ActionManager::OnLowAmmo, this, &AmmoHintBannerBehaviour::OnLowAmmo);
  subscriptions_.Add(ActionManager::OnAmmoPickup, this, &AmmoHintBannerBehaviour::HideBanner);
  subscriptions_.Add(ActionManager::OnAllEnemiesAreDead, this, &AmmoHintBannerBehaviour::HideBanner);
}

void AmmoHintBannerBehaviour::OnDestroy() {
  subscriptions_.RemoveAll();
  bannerSequence.Kill();
}

void AmmoHintBannerBehaviour::Start() {
  if (hintBanner) hintBanner->SetActive(false);
  breakable = GetComponent<Breakable>();
}

void AmmoHintBannerBehaviour::OnLowAmmo() {
  // An object without a Breakable passes this test and still shows its hint.
  if (breakable && breakable->isDestroyed) return;
  Engine::GameObject* banner = hintBanner.Get();
  if (!banner) return;
  banner->SetActive(true);
  bannerSequence.Kill();
  Engine::Transform& t = banner->GetTransform();
  t.SetLocalScale(Engine::Vector3::One() * 1.1f);
  bannerSequence = Tw::DOTween::Sequence();
  // Scale settles from 1.1 to 1 in 0.5 s, then the bob starts. At 0.5 s a leg, 2147483647 loops
  // last about 34 years, in effect endless.
  bannerSequence.Append(Tw::DOScale(t, 1.0f, 0.5f).SetEase(Tw::Ease::OutCubic))
      .Append(Tw::DOLocalMoveY(t, 0.5f, 0.5f).SetLoops(2147483647, Tw::LoopType::Yoyo).SetEase(Tw::Ease::InOutSine));
}

void AmmoHintBannerBehaviour::HideBanner() {
  if (hintBanner) hintBanner->SetActive(false);
}
