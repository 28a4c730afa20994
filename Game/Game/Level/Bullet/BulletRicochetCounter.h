#pragma once
// The label riding on a bullet that shows the ricochets it has left. It hears every
// OnBulletCollision and takes only those of its own bullet: the number as decimal text and a
// short pop of the label (1.25 back to 1 in 0.25 s, ease-out-back).

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Runtime/FieldList.h"

class BulletRicochetCounter : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Engine::UI::Text> text;
  // The bullet object the label belongs to.
  Engine::Ref<Engine::GameObject> bulletObject;
  Engine::Tweening::Tween textTween;

  void OnBulletCollision(std::int32_t ricochetsLeft, Engine::GameObject* bullet);

  static void VisitFields(System::FieldList<BulletRicochetCounter>& f) {
    f.Public("text", &BulletRicochetCounter::text);
    f.Public("bulletObject", &BulletRicochetCounter::bulletObject);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  EventSubscriptions subscriptions_;
};
