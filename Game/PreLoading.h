#pragma once
// The root component of the first scene: at its first frame it loads the scene of build
// index 1 (the loading scene, whose Loading component goes on to "Game").

#include "Platform/Engine/ScriptBehaviour.h"

class PreLoading : public Engine::ScriptBehaviour {
 protected:
  void Start() override;
};
