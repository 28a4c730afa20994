/*
 * Turns a panel on, never off; a missing one is skipped.
 */
#include "Game/UiKit/PanelSwitcher.h"

void PanelSwitcher::SwitchPanel() {
  Engine::GameObject* target = panel.Get();
  if (target && !target->ActiveSelf()) target->SetActive(true);
}
