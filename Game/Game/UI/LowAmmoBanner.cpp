/*
 * Plays the low-ammo banner as one sequence that ends by hiding it. ShowBanner may be called at
 * any time, since it drops the running sequence and sets scale and alpha afresh.
 */
#include "Game/Game/UI/LowAmmoBanner.h"

#include "Game/Game/ActionManager.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"

namespace Tw = Engine::Tweening;

void LowAmmoBanner::Awake() { subscriptions_.Add(ActionManager::OnLowAmmo, this, &LowAmmoBanner::ShowBanner); }

void LowAmmoBanner::Start() {
  // Read before the first blink from here on can change it; ShowBanner restores this value.
  if (const Engine::UI::Text* text = bannerText.Get()) textAlpha_ = text->GetColor().a;
  if (banner) banner->SetActive(false);
}

void LowAmmoBanner::OnDestroy() {
  subscriptions_.RemoveAll();
  bannerTweenSequence.Kill();
}

void LowAmmoBanner::ShowBanner() {
  bannerTweenSequence.Kill();
  Engine::GameObject* shown = banner.Get();
  if (shown == nullptr) return;
  Engine::Transform& t = shown->GetTransform();
  shown->SetActive(true);
  t.SetLocalScale(Engine::Vector3::One() * 1.1f);
  bannerTweenSequence = Tw::DOTween::Sequence();
  bannerTweenSequence.Append(Tw::DOScale(t, 1.0f, 0.25f).SetEase(Tw::Ease::OutBack));
  if (Engine::UI::Text* text = bannerText.Get()) {
    text->SetColor(text->GetColor().WithAlpha(textAlpha_));
    // Two yoyo loops of 0.25 s fade out and back, 0.5 s together.
    bannerTweenSequence.Append(Tw::DOFade(*text, 0.0f, 0.25f).SetLoops(2, Tw::LoopType::Yoyo));
  } else {
    // Matches the length of the blink, so a banner without text also lasts 0.25 + 0.5 + 0.25 = 1
    // s.
    bannerTweenSequence.AppendInterval(0.5f);
  }
  bannerTweenSequence.Append(Tw::DOScale(t, 0.5f, 0.25f).SetEase(Tw::Ease::InBack));
  // The callback holds a reference and not the pointer, as the banner may be destroyed before the
  // sequence completes.
  const Engine::Ref<Engine::GameObject> hidden(shown);
  bannerTweenSequence.OnComplete([hidden] {
    if (Engine::GameObject* obj = hidden.Get()) obj->SetActive(false);
  });
}
