/*
 * Shows, hides and places the aiming indicator on request. The finger marker switches on and off
 * at once, while the reset area grows or shrinks over a quarter of a second through one shared
 * tween, resetAreaTween. Show and Hide both kill that tween before starting their own, so the
 * latest call wins.
 */
#include "Game/Game/Level/Character/JoystickView.h"

#include <algorithm>

#include "Game/Game/ActionManager.h"
#include "Platform/Engine/Quaternion.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Engine/UI/RectTransform.h"

void JoystickView::VisitFields(System::FieldList<JoystickView>& f) {
  f.Public("finger", &JoystickView::finger);
  f.Public("fingerImageObject", &JoystickView::fingerImageObject);
  f.Public("resetArea", &JoystickView::resetArea);
  f.Public("fingerMinScale", &JoystickView::fingerMinScale);
  f.Public("fingerMaxScale", &JoystickView::fingerMaxScale);
}

void JoystickView::Start() {
  // Hiding before the announcement means the receiver gets a view that is already put away.
  Hide();
  if (ActionManager::OnJoystickViewCreated.HasHandlers()) ActionManager::OnJoystickViewCreated(this);
}

void JoystickView::Show() {
  // A hide still in progress must be stopped first, or it would go on shrinking the area and
  // deactivate it at its end.
  resetAreaTween.Kill();
  if (finger) finger->SetActive(true);
  if (Engine::GameObject* area = resetArea.Get()) {
    area->SetActive(true);
    area->GetTransform().SetLocalScale(Engine::Vector3::Zero());
    resetAreaTween = Engine::Tweening::DOScale(area->GetTransform(), 1.0f, 0.25f).SetEase(Engine::Tweening::Ease::OutBack);
  }
}

void JoystickView::Hide() {
  resetAreaTween.Kill();
  if (Engine::GameObject* area = resetArea.Get()) {
    // The callback runs 0.25 s later, when the area may be gone, so it holds a Ref and tests it
    // instead of using the raw pointer.
    Engine::Ref<Engine::GameObject> kept = area;
    resetAreaTween = Engine::Tweening::DOScale(area->GetTransform(), 0.0f, 0.25f)
                         .SetEase(Engine::Tweening::Ease::OutCubic)
                         .OnComplete([kept] {
                           if (kept) kept->SetActive(false);
                         });
  }
  if (finger) finger->SetActive(false);
}

void JoystickView::SetFingerPosition(Engine::Vector3 v) {
  Engine::GameObject* marker = finger.Get();
  if (!marker) return;
  Engine::Transform& t = marker->GetTransform();
  t.SetPosition(v + Engine::Vector3(0.0f, 1.0f, 0.0f));
  if (Engine::GameObject* area = resetArea.Get()) {
    const Engine::Vector3 a = area->GetTransform().Position();
    // Read after the move, so the marker turns from its new place; the zero y below keeps it
    // level.
    const Engine::Vector3 p = t.Position();
    t.SetRotation(Engine::Quaternion::LookRotation(Engine::Vector3(a.x - p.x, 0.0f, a.z - p.z)));
  }
}

void JoystickView::SetResetAreaSize(float size) {
  Engine::GameObject* area = resetArea.Get();
  if (!area) return;
  if (auto* rect = area->GetComponent<Engine::UI::RectTransform>()) {
    rect->SetSizeWithCurrentAnchors(Engine::UI::Axis::Horizontal, size);
    rect->SetSizeWithCurrentAnchors(Engine::UI::Axis::Vertical, size);
  }
}

void JoystickView::SetFingerScale(float scale) {
  Engine::GameObject* image = fingerImageObject.Get();
  if (!image) return;
  const float t = std::clamp(scale, 0.0f, 1.0f);
  // Only the y axis stretches. With the defaults 0.5 and 5, a scale of 0.5 gives 0.5 + 0.5 x 4.5 =
  // 2.75.
  image->GetTransform().SetLocalScale({1.0f, fingerMinScale + t * (fingerMaxScale - fingerMinScale), 1.0f});
}
