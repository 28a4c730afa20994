/*
 * Puts a floating number over whatever was just damaged. The damage event, subscribed from Awake
 * until OnDestroy, leads to one handler that clones the template, has the clone write its own
 * text, places it on screen and starts its motion. Position and zero scale must be set before the
 * sequence, whose tweens start from them.
 */
#include "Game/Game/UI/DamageTextSpawner.h"

#include "Game/Game/ActionManager.h"
#include "Game/Game/UI/DamageTextBehaviour.h"
#include "Game/Game/UI/ScreenPlacement.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"

namespace Tw = Engine::Tweening;

void DamageTextSpawner::VisitFields(System::FieldList<DamageTextSpawner>& f) {
  f.Public("damageTextTemplate", &DamageTextSpawner::damageTextTemplate);
  f.Public("canvas", &DamageTextSpawner::canvas);
}

void DamageTextSpawner::Awake() {
  subscriptions_.Add(ActionManager::OnDamageDealt, this, &DamageTextSpawner::OnDamageDealt);
}

void DamageTextSpawner::OnDestroy() { subscriptions_.RemoveAll(); }

void DamageTextSpawner::OnDamageDealt(float damage, Engine::GameObject* target) {
  if (target == nullptr || target->IsDestroyed()) return;
  DamageTextBehaviour* made = damageTextTemplate.Get();
  if (made == nullptr) return;
  DamageTextBehaviour& number = Engine::Object::Instantiate(*made, canvas.Get());
  number.ShowDamage(damage);
  Engine::Transform& t = number.GetTransform();
  t.SetLocalScale(Engine::Vector3::Zero());
  const Engine::Vector3 above = target->GetTransform().Position() + Engine::Vector3{0.0f, HeightAboveTarget, 0.0f};
  // Without a screen point the number stays where Instantiate put it and still plays its motion.
  if (const auto screen = HudPlacement::ScreenPointOf(above)) t.SetPosition(*screen);
  const float up = static_cast<float>(Engine::Random::Range(50, 100));
  const float side = static_cast<float>(Engine::Random::Range(-5, 5));
  const float tilt = static_cast<float>(Engine::Random::Range(-5, 5));
  const float s1 = Engine::Random::Range(0.9f, 1.1f);
  const float s2 = Engine::Random::Range(0.9f, 1.1f);
  const float s3 = Engine::Random::Range(0.9f, 1.1f);
  Tw::Sequence rise = Tw::DOTween::Sequence();
  // The moves are relative, so with up = 60 a number placed at y 400 ends at 460; the tilt and
  // scale are end values. Each move drives one axis, which lets both run together.
  rise.Append(Tw::DOMoveY(t, up, 1.0f).SetRelative().SetEase(Tw::Ease::OutBack))
      .Join(Tw::DOMoveX(t, side, 1.0f).SetRelative().SetEase(Tw::Ease::OutBack))
      .Join(Tw::DORotate(t, {0.0f, 0.0f, tilt}, 1.0f).SetEase(Tw::Ease::OutBack))
      .Join(Tw::DOScale(t, Engine::Vector3{s1, s2, s3}, 0.25f).SetEase(Tw::Ease::OutBack));
  // Ends the sequence with the number's object, which may be destroyed before the tweens finish
  // when its duration is set below 1 s.
  rise.SetLink(number.GetGameObject());
}
