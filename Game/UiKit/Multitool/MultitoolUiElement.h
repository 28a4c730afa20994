#pragma once
// The base of the widget kit's controls (buttons and toggles): hiding or removing the
// control's object. `MultitoolUiPanel` marks a panel of the kit and has no behaviour.

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/ScriptBehaviour.h"

namespace Multitool {

class MultitoolUiElement : public Engine::ScriptBehaviour {
 public:
  // Deactivates the control's object.
  void Disable() { GetGameObject().SetActive(false); }
  // Destroys the control's object (at the end of the frame).
  void Destroy() { Engine::Object::Destroy(GetGameObject()); }
};

class MultitoolUiPanel : public Engine::ScriptBehaviour {};

}  // namespace Multitool
