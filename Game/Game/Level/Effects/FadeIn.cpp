/*
 * Restarts the panel's fade on each enable, killing the earlier tween so that two never drive the
 * alpha together.
 */
#include "Game/Game/Level/Effects/FadeIn.h"

#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Engine/UI/CanvasGroup.h"

void FadeIn::OnEnable() {
  auto* group = GetComponent<Engine::UI::CanvasGroup>();
  if (!group) return;
  fade_.Kill();
  group->SetAlpha(0.0f);
  fade_ = Engine::Tweening::DOFade(*group, 1.0f, 1.0f).SetEase(Engine::Tweening::Ease::OutCubic);
}
