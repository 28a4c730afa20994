#pragma once
// The testers' readout of the running level's difficulty: at every level start,
// `enemyHealthText` shows the level's enemy health multiplier (the default float text) and
// `playerDamageText` the player's damage range (the engine's vector text, "(100.00,
// 125.00)"). Nothing changes when the level is missing or either text is not active.

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Runtime/FieldList.h"

class LevelBehaviour;

class DebugStats : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Engine::UI::Text> enemyHealthText;
  Engine::Ref<Engine::UI::Text> playerDamageText;

  void OnLevelLoaded(LevelBehaviour* level);

  static void VisitFields(System::FieldList<DebugStats>& f) {
    f.Public("enemyHealthText", &DebugStats::enemyHealthText);
    f.Public("playerDamageText", &DebugStats::playerDamageText);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  EventSubscriptions subscriptions_;
};
