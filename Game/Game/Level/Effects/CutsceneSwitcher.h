#pragma once
// Lets authored sequences (sequencer signals, animation events) tell the game that a
// cut-scene starts or ends: aiming is blocked and the HUD hidden in between.

#include "Platform/Engine/ScriptBehaviour.h"

class CutsceneSwitcher : public Engine::ScriptBehaviour {
 public:
  // Log "CutsceneStarted" / "CutsceneEnded" and raise OnCutsceneStarted / OnCutsceneEnded.
  void CutsceneStarted();
  void CutsceneEnded();
};
