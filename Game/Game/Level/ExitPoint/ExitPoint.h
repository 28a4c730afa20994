#pragma once
// The level's exit: when it starts it tells the hub where the player walks once the level
// is cleared (`OnExitPointInitiated(its transform)`).

#include "Platform/Engine/ScriptBehaviour.h"

class ExitPoint : public Engine::ScriptBehaviour {
 protected:
  void Start() override;
};
