/*
 * Plays the win screen's timed show of holes and caption. The hub event reaches
 * EnableChildrenWithDelay, which keeps at most one routine going through the handle in running_.
 * The routine reuses the existing children and never creates any, so they must be hidden before a
 * run, by OnEnable or by the restart path.
 */
#include "Game/Game/UI/HolesSpawner.h"

#include <vector>

#include "Game/Game/ActionManager.h"
#include "Game/Managers/AudioManager.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Engine/YieldInstructions.h"

namespace Tw = Engine::Tweening;

void HolesSpawner::Awake() {
  subscriptions_.Add(ActionManager::onSpawnWinScreenHoles, this, &HolesSpawner::EnableChildrenWithDelay);
}

void HolesSpawner::OnEnable() { HideChildren(); }

void HolesSpawner::OnDestroy() {
  subscriptions_.RemoveAll();
  // The caption's pop targets the text's transform, which need not be under this object, so it is
  // stopped here explicitly.
  if (Engine::UI::Text* text = wantedText.Get()) Tw::DOTween::Kill(text->GetTransform());
}

void HolesSpawner::HideChildren() {
  Engine::Transform& t = GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) t.GetChild(i).GetGameObject().SetActive(false);
}

void HolesSpawner::EnableChildrenWithDelay() {
  // A hidden win screen has nothing to dress (and could run no routine).
  if (!GetGameObject().ActiveInHierarchy()) return;
  if (running_.IsRunning()) {
    StopCoroutine(running_);
    // Stopping the routine leaves the holes it has already shown; without this they would stay
    // visible through the new run's opening wait.
    HideChildren();
  }
  running_ = StartCoroutine(EnableChildrenWithDelayRoutine());
}

void HolesSpawner::PopCaption(const char* caption) {
  Engine::UI::Text* text = wantedText.Get();
  if (text == nullptr) return;
  Engine::Transform& t = text->GetTransform();
  // A pop still running would go on writing the scale and fight the new one.
  Tw::DOTween::Kill(t);
  t.SetLocalScale(Engine::Vector3::One() * 1.5f);
  Tw::DOScale(t, 1.0f, 0.125f).SetEase(Tw::Ease::OutCubic);
  text->SetText(caption);
}

Engine::Routine HolesSpawner::EnableChildrenWithDelayRoutine() {
  PopCaption(" ");
  co_await Engine::WaitForSeconds{2.0f * spawnInterval};
  // The screen may have been closed during the wait.
  if (!GetGameObject().ActiveInHierarchy()) co_return;
  const Engine::UI::RectTransform* area = GetComponent<Engine::UI::RectTransform>();
  if (area == nullptr) co_return;
  const Engine::Rect rect = area->GetRect();
  const float w = rect.width;
  const float h = rect.height;
  // The loop below waits between holes, and a child can be destroyed meanwhile. The references are
  // gathered first so that such a child reads as null and the order of the others does not shift.
  std::vector<Engine::Ref<Engine::GameObject>> holes;
  Engine::Transform& t = GetTransform();
  holes.reserve(t.ChildCount());
  for (std::size_t i = 0; i < t.ChildCount(); ++i) holes.emplace_back(t.GetChild(i).GetGameObject());
  for (const Engine::Ref<Engine::GameObject>& hole : holes) {
    // The wait comes before the check, so a hole that has gone still takes up its interval.
    co_await Engine::WaitForSeconds{spawnInterval};
    Engine::GameObject* shown = hole.Get();
    if (shown == nullptr) continue;
    shown->SetActive(true);
    if (GetGameObject().ActiveInHierarchy()) AudioManager::PlaySound("Shoot");
    if (Engine::UI::RectTransform* place = shown->GetComponent<Engine::UI::RectTransform>()) {
      // A rectangle 800 wide gives x from -400 to 400. Only the hole's anchor point is kept
      // inside, so its edges may reach over the border.
      const float x = Engine::Random::Range(-w / 2.0f, w / 2.0f);
      const float y = Engine::Random::Range(-h / 2.0f, h / 2.0f);
      place->SetAnchoredPosition({x, y});
      Engine::Transform& holeTransform = shown->GetTransform();
      Tw::DOTween::Kill(holeTransform);
      holeTransform.SetLocalScale(Engine::Vector3::Zero());
      Tw::DOScale(holeTransform, 2.0f, 0.125f).SetEase(Tw::Ease::OutElastic);
    }
  }
  co_await Engine::WaitForSeconds{2.0f * spawnInterval};
  PopCaption(VictoryText);
}
