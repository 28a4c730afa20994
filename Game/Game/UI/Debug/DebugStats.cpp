/*
 * Writes the difficulty figures of a level into two labels each time the level-start event
 * arrives, from Awake until OnDestroy.
 */
#include "Game/Game/UI/Debug/DebugStats.h"

#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Runtime/Format.h"

void DebugStats::Awake() { subscriptions_.Add(ActionManager::OnLevelStarted, this, &DebugStats::OnLevelLoaded); }

void DebugStats::OnDestroy() { subscriptions_.RemoveAll(); }

void DebugStats::OnLevelLoaded(LevelBehaviour* level) {
  Engine::UI::Text* health = enemyHealthText.Get();
  Engine::UI::Text* damage = playerDamageText.Get();
  if (!level || !health || !damage) return;
  // One hidden label is enough to skip both, so a readout opened in mid-level keeps its old text
  // until the next level start.
  if (!health->GetGameObject().ActiveInHierarchy() || !damage->GetGameObject().ActiveInHierarchy()) return;
  health->SetText(System::Format("{0}", level->GetEnemyHealth()));
  const Engine::Vector2 range = level->GetPlayerDamage();
  damage->SetText(System::Format("({0:F2}, {1:F2})", range.x, range.y));
}
