/*
 * Shows a short-lived praise caption when a player's root bullet is destroyed. OnBulletDestroyed
 * filters the bullets and passes the number of damaged enemies to ShowCommendation, which copies
 * the template, places it above the captions still listed and starts RemoveAfterLife. The list
 * activeCommendations links the two: its size sets the height of the next caption, and the
 * coroutine takes each caption out again.
 */
#include "Game/Game/UI/CommendationsBehaviour.h"

#include <algorithm>

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Engine/YieldInstructions.h"

// initialPosition and activeCommendations are left out because they are run-time state, filled by
// Start and ShowCommendation.
void CommendationsBehaviour::VisitFields(System::FieldList<CommendationsBehaviour>& f) {
  f.Public("commendationTemplate", &CommendationsBehaviour::commendationTemplate);
  f.Public("commendation0", &CommendationsBehaviour::commendation0);
  f.Public("commendation1", &CommendationsBehaviour::commendation1);
  f.Public("commendation2", &CommendationsBehaviour::commendation2);
  f.Public("commendation3", &CommendationsBehaviour::commendation3);
  f.Public("commendation4", &CommendationsBehaviour::commendation4);
  f.Public("commendation5", &CommendationsBehaviour::commendation5);
  f.Public("commendation6", &CommendationsBehaviour::commendation6);
  f.Public("color0", &CommendationsBehaviour::color0);
  f.Public("color1", &CommendationsBehaviour::color1);
  f.Public("color2", &CommendationsBehaviour::color2);
  f.Public("color3", &CommendationsBehaviour::color3);
  f.Public("color4", &CommendationsBehaviour::color4);
  f.Public("color5", &CommendationsBehaviour::color5);
  f.Public("color6", &CommendationsBehaviour::color6);
  f.Public("commendationVerticalOffset", &CommendationsBehaviour::commendationVerticalOffset);
}

void CommendationsBehaviour::Awake() {
  subscriptions_.Add(ActionManager::OnBulletDestroy, this, &CommendationsBehaviour::OnBulletDestroyed);
}

void CommendationsBehaviour::Start() {
  // The position is read once, and later captions are placed relative to it. Without a template it
  // keeps its default value, which does no harm because ShowCommendation then returns early.
  if (const Engine::GameObject* caption = commendationTemplate.Get()) {
    initialPosition = caption->GetTransform().LocalPosition();
  }
}

void CommendationsBehaviour::OnDestroy() { subscriptions_.RemoveAll(); }

void CommendationsBehaviour::OnBulletDestroyed(BulletController* bullet) {
  if (bullet == nullptr || bullet->bulletType != BulletType::Player) return;
  // By identity: the bullet is being destroyed, so a handle to it reads as none already.
  if (bullet->rootBullet.Identity() != bullet) return;
  ShowCommendation(bullet->GetEnemiesDamaged());
}

void CommendationsBehaviour::ShowCommendation(std::int32_t k) {
  // Makes k a valid index for both seven-element arrays below; 9 enemies become 6 and -1 becomes
  // 0.
  k = std::clamp(k, 0, MaxEnemiesPraised);
  Engine::GameObject* caption = commendationTemplate.Get();
  // A hidden HUD could not take the caption down again: nothing is shown then.
  if (caption == nullptr || !GetGameObject().ActiveInHierarchy()) return;
  // The order of both arrays is what ties a caption number to its text and color, so they must
  // change together. The texts are held by pointer, which avoids copying seven strings.
  const std::array<const std::string*, 7> texts = {&commendation0, &commendation1, &commendation2, &commendation3,
                                                   &commendation4, &commendation5, &commendation6};
  const std::array<Engine::Color, 7> colors = {color0, color1, color2, color3, color4, color5, color6};
  // Captions destroyed by other hands no longer take a place in the stack.
  std::erase_if(activeCommendations, [](const Engine::Ref<Engine::GameObject>& c) { return !c; });
  Engine::GameObject& shown = Engine::Object::Instantiate(*caption, &GetTransform());
  Engine::Transform& t = shown.GetTransform();
  // Uses the list size before the new caption is added, so the first one sits at initialPosition
  // itself. With the default offset of 50 and two captions listed, the third goes 100 higher.
  const float stacked = commendationVerticalOffset * static_cast<float>(activeCommendations.size());
  t.SetLocalPosition(initialPosition + Engine::Vector3::Up() * stacked);
  t.SetLocalScale(Engine::Vector3::One());
  activeCommendations.emplace_back(shown);
  // The text element is optional: a caption without one is still shown, stacked and removed.
  if (Engine::UI::Text* text = shown.GetComponentInChildren<Engine::UI::Text>(true)) {
    text->SetText(*texts[static_cast<std::size_t>(k)]);
    text->SetFontSize(FontSizeFor(k));
    text->SetColor(colors[static_cast<std::size_t>(k)]);
  }
  StartCoroutine(RemoveAfterLife(Engine::Ref<Engine::GameObject>(shown)));
}

// The handle is taken by value, so the coroutine keeps its own copy after ShowCommendation has
// returned. A reference to a local there would dangle during the wait.
Engine::Routine CommendationsBehaviour::RemoveAfterLife(Engine::Ref<Engine::GameObject> caption) {
  co_await Engine::WaitForSeconds{CaptionLife};
  std::erase(activeCommendations, caption);
  // The caption may have been destroyed during the wait; the handle then yields null and only the
  // list entry is removed.
  if (Engine::GameObject* obj = caption.Get()) Engine::Object::Destroy(*obj);
}
