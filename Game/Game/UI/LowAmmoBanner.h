#pragma once
// The "last bullet" banner on the HUD: hidden when the component starts; on OnLowAmmo it
// pops in at scale 1.1, settles to 1 (0.25 s, out-back), blinks its text (alpha to 0 and
// back, 0.25 s each way), shrinks to 0.5 (0.25 s, in-back) and hides, 1 s in all. A new
// OnLowAmmo kills the running sequence and starts over with the text at the alpha it had
// when the component started (an interrupted blink does not leave the text faded).

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Runtime/FieldList.h"

class LowAmmoBanner : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Engine::GameObject> banner;
  // Authoring value the banner does not read (its length is set by its tweens).
  float bannerDuration = 2.0f;
  Engine::Ref<Engine::UI::Text> bannerText;
  Engine::Tweening::Sequence bannerTweenSequence;

  void ShowBanner();

  static void VisitFields(System::FieldList<LowAmmoBanner>& f) {
    f.Public("banner", &LowAmmoBanner::banner);
    f.Public("bannerDuration", &LowAmmoBanner::bannerDuration);
    f.Public("bannerText", &LowAmmoBanner::bannerText);
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  EventSubscriptions subscriptions_;
  float textAlpha_ = 1.0f;
};
