#pragma once
// Fades a user-interface panel in: every time its object is enabled, the canvas group's
// alpha goes from 0 to 1 in 1 s (ease-out-cubic).

#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Tweening/Tween.h"

class FadeIn : public Engine::ScriptBehaviour {
 protected:
  void OnEnable() override;

 private:
  Engine::Tweening::Tween fade_;
};
