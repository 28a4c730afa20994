/*
 * Shows the ricochets left for one bullet, rewriting the label and making it pop on each counter
 * event from Awake until OnDestroy.
 */
#include "Game/Game/Level/Bullet/BulletRicochetCounter.h"

#include <string>

#include "Game/Game/ActionManager.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Tweening/Shortcuts.h"

void BulletRicochetCounter::Awake() {
  subscriptions_.Add(ActionManager::OnBulletCollision, this, &BulletRicochetCounter::OnBulletCollision);
}

void BulletRicochetCounter::OnDestroy() {
  subscriptions_.RemoveAll();
}

void BulletRicochetCounter::OnBulletCollision(std::int32_t ricochetsLeft, Engine::GameObject* bullet) {
  // The event is raised for every player bullet, so those of other bullets are dropped here.
  if (bullet == nullptr || bullet != bulletObject.Get()) return;
  Engine::UI::Text* label = text.Get();
  if (label == nullptr) return;
  label->SetText(std::to_string(ricochetsLeft));
  // Stops the earlier pop, which would otherwise keep writing the scale reset below.
  textTween.Kill();
  Engine::Transform& t = label->GetTransform();
  t.SetLocalScale(Engine::Vector3::One() * 1.25f);
  textTween = Engine::Tweening::DOScale(t, 1.0f, 0.25f).SetEase(Engine::Tweening::Ease::OutBack);
}
