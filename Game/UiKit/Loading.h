#pragma once
// The loading scene's component: at its first frame it loads the scene "Game".

#include "Platform/Engine/ScriptBehaviour.h"

class Loading : public Engine::ScriptBehaviour {
 protected:
  void Start() override;
};
