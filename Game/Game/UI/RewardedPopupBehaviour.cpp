/*
 * Drives a timed offer window from game events: a low-ammo event opens it, while a pickup, a
 * cleared level, a failed level or the countdown's end closes it. Opening starts three things side
 * by side: the countdown coroutine, the emptying ring and the pop of the window's scale. Each is
 * held in a field, so that reopening, closing or destroying can stop it before something else
 * takes over. The static lastUsedOnLevel is shared by all instances and decides whether the offer
 * may still open on the current level.
 */
#include "Game/Game/UI/RewardedPopupBehaviour.h"

#include <algorithm>
#include <string>

#include "Game/AdsManager.h"
#include "Game/Game/ActionManager.h"
#include "Game/Game/GameInstance.h"
#include "Game/Managers/GameAnalyticsEvents.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Engine/YieldInstructions.h"

namespace Tw = Engine::Tweening;

void RewardedPopupBehaviour::VisitFields(System::FieldList<RewardedPopupBehaviour>& f) {
  f.Public("windowObject", &RewardedPopupBehaviour::windowObject);
  f.Public("counterImage", &RewardedPopupBehaviour::counterImage);
  f.Public("counterImageMask", &RewardedPopupBehaviour::counterImageMask);
  f.Public("counterColor1", &RewardedPopupBehaviour::counterColor1);
  f.Public("counterColor2", &RewardedPopupBehaviour::counterColor2);
  f.Public("counterText", &RewardedPopupBehaviour::counterText);
  f.Public("initCounter", &RewardedPopupBehaviour::initCounter);
}

void RewardedPopupBehaviour::Awake() {
  subscriptions_.Add(ActionManager::OnLowAmmo, this, &RewardedPopupBehaviour::EnableWindow);
  subscriptions_.Add(ActionManager::OnAmmoPickup, this, &RewardedPopupBehaviour::CloseWindow);
  subscriptions_.Add(ActionManager::OnAllEnemiesAreDead, this, &RewardedPopupBehaviour::CloseWindow);
  subscriptions_.Add(ActionManager::OnLevelFailed, this, &RewardedPopupBehaviour::Hide);
  subscriptions_.Add(ActionManager::OnRestartLevel, this, &RewardedPopupBehaviour::ResetState);
}

void RewardedPopupBehaviour::Start() {
  if (windowObject) windowObject->SetActive(false);
}

void RewardedPopupBehaviour::OnDestroy() {
  // The handlers are bound to this object and the tweens act on the window and the ring, so both
  // are released before the object goes.
  subscriptions_.RemoveAll();
  fillTween_.Kill();
  popTween_.Kill();
}

bool RewardedPopupBehaviour::IsWindowOpen() const { return windowObject && windowObject->ActiveSelf(); }

void RewardedPopupBehaviour::EnableWindow() {
  // The ad first: a last-bullet moment without a ready ad is reported as a loading problem
  // even on a level whose offer already paid out; then the payout mark.
  const AdsManager* bridge = AdsManager::Instance.Get();
  if (bridge == nullptr || !bridge->IsRewardedReady()) {
    GameAnalyticsEvents::LastBulletProblemLoading(GameInstance::LevelNumber());
    return;
  }
  if (GameInstance::currentLevelIndex == lastUsedOnLevel) return;
  Engine::GameObject* window = windowObject.Get();
  if (window != nullptr) window->SetActive(true);
  GameAnalyticsEvents::LastBulletButtonShown(GameInstance::LevelNumber());
  Init();
  // Init and StartCoroutine run in the same call, so the ring and the number start together. The
  // old countdown is stopped first; otherwise two would write the same text and the earlier one
  // would close the window too soon.
  StopCountdown();
  counterRoutine = StartCoroutine(Counter(initCounter));
  // A pop still running from an earlier opening would go on writing the scale and fight the 1.1
  // set below.
  popTween_.Kill();
  if (window != nullptr) {
    Engine::Transform& t = window->GetTransform();
    t.SetLocalScale(Engine::Vector3::One() * 1.1f);
    popTween_ = Tw::DOScale(t, 1.0f, 0.5f).SetEase(Tw::Ease::OutCubic);
  }
}

void RewardedPopupBehaviour::Init() {
  fillTween_.Kill();
  Engine::UI::Image* mask = counterImageMask.Get();
  if (mask == nullptr) return;
  mask->SetFillAmount(1.0f);
  // A negative initCounter is raised to 0, so the tween never gets a negative duration; Counter
  // closes the window at once for the same value.
  fillTween_ = Tw::DOFillAmount(*mask, 0.0f, static_cast<float>(std::max(initCounter, 0))).SetEase(Tw::Ease::Linear);
}

Engine::Routine RewardedPopupBehaviour::Counter(std::int32_t c) {
  for (;;) {
    if (c <= 0) {
      CloseWindow();
      co_return;
    }
    // The colour is chosen before the decrement, so the text shows one less than the value tested:
    // c = 4 shows "3" in the first colour, c = 3 shows "2" in the second.
    const Engine::Color color = c < WarningFrom ? counterColor2 : counterColor1;
    if (Engine::UI::Image* image = counterImage.Get()) image->SetColor(color);
    if (Engine::UI::Text* text = counterText.Get()) text->SetColor(color);
    c -= 1;
    if (Engine::UI::Text* text = counterText.Get()) text->SetText(std::to_string(c));
    co_await Engine::WaitForSeconds{1.0f};
  }
}

void RewardedPopupBehaviour::StopCountdown() {
  if (counterRoutine.IsRunning()) StopCoroutine(counterRoutine);
  counterRoutine = {};
}

// The single way to close, used by the events and by Counter itself. It may run with the window
// already closed, because the events are not tied to an open window.
void RewardedPopupBehaviour::CloseWindow() {
  StopCountdown();
  fillTween_.Kill();
  popTween_.Kill();
  if (windowObject) windowObject->SetActive(false);
}

void RewardedPopupBehaviour::Hide(LevelBehaviour* level) {
  (void)level;
  CloseWindow();
}

void RewardedPopupBehaviour::ResetState() { lastUsedOnLevel = -1; }
