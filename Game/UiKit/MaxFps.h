#pragma once
// Caps the frame rate: at its first frame it asks for 60 frames per second.

#include "Platform/Engine/ScriptBehaviour.h"

class MaxFps : public Engine::ScriptBehaviour {
 public:
  static constexpr int TargetFrameRate = 60;

 protected:
  void Start() override;
};
