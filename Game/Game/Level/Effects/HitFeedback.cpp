/*
 * Builds the tweens shown on a hit and stores them in handles owned by the caller.
 */
#include "Game/Game/Level/Effects/HitFeedback.h"

#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/Vector3.h"

namespace HitFeedback {

namespace Tw = Engine::Tweening;

void TweenHealthBar(Engine::UI::Image* bar, Tw::Tween& tween, float currentHealth, float maxHealth) {
  if (!bar) return;
  tween.Kill();
  // Health 30 of 120 fills a quarter of the bar.
  const float fraction = maxHealth > 0.0f ? currentHealth / maxHealth : 0.0f;
  tween = Tw::DOFillAmount(*bar, fraction, 0.25f).SetEase(Tw::Ease::OutExpo);
}

void Shake(Engine::Transform& t, Tw::Sequence& sequence, float hopHeight, float settleSeconds) {
  // Starts from rest, so a shake that interrupts another does not add to its offset. The caller
  // kills the old sequence first; here its handle is only overwritten.
  t.SetLocalPosition(Engine::Vector3::Zero());
  t.SetLocalRotation(Engine::Quaternion::Identity());
  const float yaw = static_cast<float>(Engine::Random::Range(-30, 30));
  sequence = Tw::DOTween::Sequence();
  // Joined tweens run together and the next Append waits for the longer one: the way back starts
  // at 0.25 s, and with settleSeconds 0.5 the shake lasts 0.75 s.
  sequence.Append(Tw::DOLocalRotate(t, {0.0f, yaw, 0.0f}, 0.125f).SetEase(Tw::Ease::OutSine))
      .Join(Tw::DOLocalMoveY(t, hopHeight, 0.25f).SetEase(Tw::Ease::OutExpo))
      .Append(Tw::DOLocalRotate(t, Engine::Vector3::Zero(), 0.125f).SetEase(Tw::Ease::OutSine))
      .Join(Tw::DOLocalMoveY(t, 0.0f, settleSeconds).SetEase(Tw::Ease::OutExpo));
}

}  // namespace HitFeedback
