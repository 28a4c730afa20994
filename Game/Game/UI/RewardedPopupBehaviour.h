#pragma once
// The last-bullet offer: a window that offers three bullets for a rewarded ad, open for a
// five-second countdown.
//
// `EnableWindow` (OnLowAmmo, the shot that left one bullet):
//  1. when there is no ads bridge or its rewarded unit is not ready: the design event
//     "last_bullet_rewarded:problem_loading" (level number) and nothing else (also on a
//     level whose offer already paid out);
//  2. when a rewarded ad already paid out on this level (`lastUsedOnLevel` is the current
//     level index) nothing happens: no window, no event;
//  3. else the window opens, "last_bullet_rewarded:button_shown" (level number) is sent, the
//     ring (`counterImageMask`) fills to 1 and empties linearly over `initCounter` seconds,
//     the countdown starts over, and the window pops from scale 1.1 to 1 (0.5 s, out-cubic).
// `Counter(c)`: while c > 0, the image and text take `counterColor2` when c < 4, else
// `counterColor1`; c drops by one and the text shows it; 1 s of game time. At 0 the window
// closes. With `initCounter` 5 the text reads 4, 3, 2, 1, 0 at seconds 0 to 4 (colour 2 from
// "2" on) and the window closes at second 5; the level goes on with the last bullet.
//
// The window closes (countdown and ring stopped) on the first of: countdown end, the reward
// (OnAmmoPickup), the level cleared (OnAllEnemiesAreDead), the level failed (OnLevelFailed,
// `Hide`). A restart (OnRestartLevel) forgets the payout (`lastUsedOnLevel` = -1); moving to
// the next level does not, but the index changes, so the offer opens again there.
//
// `lastUsedOnLevel` is process-wide: the ads bridge writes it when a rewarded ad pays out.
// The window's button raises OnRewardedAmmoPressed (the referee then asks for the ad).

#include <cstdint>

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Rendering/Color.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Tweening/Tween.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Runtime/FieldList.h"

class LevelBehaviour;

class RewardedPopupBehaviour : public Engine::ScriptBehaviour {
 public:
  // The level index on which a rewarded ad last paid out; -1: none.
  static inline std::int32_t lastUsedOnLevel = -1;
  // Below this many seconds left the countdown takes its second colour.
  static constexpr std::int32_t WarningFrom = 4;

  Engine::Ref<Engine::GameObject> windowObject;
  Engine::Ref<Engine::UI::Image> counterImage;
  Engine::Ref<Engine::UI::Image> counterImageMask;
  Engine::Color counterColor1 = Engine::Color::White();
  Engine::Color counterColor2 = Engine::Color::Red();
  Engine::Ref<Engine::UI::Text> counterText;
  std::int32_t initCounter = 5;
  Engine::Coroutine counterRoutine;

  void EnableWindow();
  void Init();
  void CloseWindow();
  void Hide(LevelBehaviour* level);
  void ResetState();

  bool IsWindowOpen() const;

  static void VisitFields(System::FieldList<RewardedPopupBehaviour>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::Routine Counter(std::int32_t c);
  void StopCountdown();

  EventSubscriptions subscriptions_;
  Engine::Tweening::Tween fillTween_;
  Engine::Tweening::Tween popTween_;
};
