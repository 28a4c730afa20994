#pragma once
// The level's title on the HUD, "Level " + the 1-based level number, animated in when a
// level is loaded.
//
// `ShowLevelTitle(number, name)` (OnLevelLoaded) logs "ShowLevelTitle: <number> <name>" and
// starts `ShowLevelTitleRoutine`: the title object's rectangle at scale 1 and anchored
// position (0, `startOffsetY`), the object shown, the text set; 0.5 s later the scale goes to
// `endScale` and the anchored y to `endOffsetY`, both over 0.25 s (in-out-cubic), and the
// title stays there. A title shown again while the previous one still animates starts over
// (the earlier run and its tweens are stopped). When the component starts before any title
// was shown, it hides the title object.

#include <cstdint>
#include <string>

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Runtime/FieldList.h"

class LevelTitle : public Engine::ScriptBehaviour {
 public:
  static constexpr float TitleHold = 0.5f;
  static constexpr float TitleMove = 0.25f;

  Engine::Ref<Engine::UI::Text> levelindexText;
  Engine::Ref<Engine::GameObject> levelTitleObject;
  Engine::Coroutine showLevelTitleRoutine;
  float startOffsetY = 0.0f;
  float endOffsetY = 0.0f;
  float endScale = 1.0f;

  void ShowLevelTitle(std::int32_t levelNumber, const std::string& levelName);

  static void VisitFields(System::FieldList<LevelTitle>& f) {
    f.Public("levelindexText", &LevelTitle::levelindexText);
    f.Public("levelTitleObject", &LevelTitle::levelTitleObject);
    f.Public("startOffsetY", &LevelTitle::startOffsetY);
    f.Public("endOffsetY", &LevelTitle::endOffsetY);
    f.Public("endScale", &LevelTitle::endScale);
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::Routine ShowLevelTitleRoutine(std::int32_t levelNumber);
  void KillTitleTweens();

  EventSubscriptions subscriptions_;
};
