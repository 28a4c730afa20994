#pragma once
// A control's action in content: `SwitchPanel()` activates `panel` when it exists and is
// inactive. Buttons of content files call it by the name "SwitchPanel".

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class PanelSwitcher : public Engine::ScriptBehaviour {
 public:
  Engine::Ref<Engine::GameObject> panel;

  void SwitchPanel();

  static void VisitFields(System::FieldList<PanelSwitcher>& f) { f.Public("panel", &PanelSwitcher::panel); }
};
