/*
 * Shows the level number as a title that holds for a moment and then moves to its resting place.
 * The load event stops any earlier run, then starts a routine that resets the title, waits and
 * launches two tweens. The routine ends once the tweens are launched, so stopping a run means
 * stopping both the routine and the tweens.
 */
#include "Game/Game/UI/LevelTitle.h"

#include "Game/Game/ActionManager.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Engine/YieldInstructions.h"
#include "Platform/Runtime/Format.h"

namespace Tw = Engine::Tweening;

void LevelTitle::Awake() { subscriptions_.Add(ActionManager::OnLevelLoaded, this, &LevelTitle::ShowLevelTitle); }

void LevelTitle::Start() {
  // A level may load between Awake and Start. The handle is then set, and hiding the object would
  // blank a title that was just shown.
  if (!showLevelTitleRoutine && levelTitleObject) levelTitleObject->SetActive(false);
}

void LevelTitle::OnDestroy() {
  subscriptions_.RemoveAll();
  KillTitleTweens();
}

void LevelTitle::ShowLevelTitle(std::int32_t levelNumber, const std::string& levelName) {
  Engine::Debug::Log(System::Format("ShowLevelTitle: {0} {1}", levelNumber, levelName));
  if (showLevelTitleRoutine.IsRunning()) StopCoroutine(showLevelTitleRoutine);
  // Covers a run whose routine has already finished but whose tweens are still moving the title.
  KillTitleTweens();
  // The name goes no further than the log line; the routine gets only the number.
  showLevelTitleRoutine = StartCoroutine(ShowLevelTitleRoutine(levelNumber));
}

void LevelTitle::KillTitleTweens() {
  Engine::GameObject* title = levelTitleObject.Get();
  if (title == nullptr) return;
  // Tweens are found by their target: the scale runs on the transform and the move on the
  // rectangle, so each needs its own kill.
  Tw::DOTween::Kill(title->GetTransform());
  if (Engine::UI::RectTransform* rect = title->GetComponent<Engine::UI::RectTransform>()) Tw::DOTween::Kill(*rect);
}

Engine::Routine LevelTitle::ShowLevelTitleRoutine(std::int32_t levelNumber) {
  Engine::GameObject* title = levelTitleObject.Get();
  if (title == nullptr) co_return;
  Engine::UI::RectTransform& rect = Engine::UI::EnsureRectTransform(*title);
  // The previous run left the title at endScale and endOffsetY.
  title->GetTransform().SetLocalScale(Engine::Vector3::One());
  rect.SetAnchoredPosition({0.0f, startOffsetY});
  title->SetActive(true);
  if (Engine::UI::Text* text = levelindexText.Get()) text->SetText(System::Format("Level {0}", levelNumber));
  co_await Engine::WaitForSeconds{TitleHold};
  // The title may have gone while the routine waited.
  Engine::GameObject* still = levelTitleObject.Get();
  if (still == nullptr) co_return;
  // Fetched again because the reference taken before the wait may no longer be valid.
  Engine::UI::RectTransform& moving = Engine::UI::EnsureRectTransform(*still);
  Tw::DOScale(still->GetTransform(), endScale, TitleMove).SetEase(Tw::Ease::InOutCubic);
  Tw::DOAnchorPosY(moving, endOffsetY, TitleMove).SetEase(Tw::Ease::InOutCubic);
}
