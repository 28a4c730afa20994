#pragma once
// A frame-rate label. Every frame it counts the frame and adds the (scaled) frame time;
// once more than 1 s has gathered, `fps` takes the frame count and both counters start
// again from 0. The label reads "FPS: <fps> / <target frame rate>" ("FPS: 60 / 60").
// The label is the text on its own object, taken at its first frame.

#include <cstdint>

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Runtime/FieldList.h"

class FpsCounter : public Engine::ScriptBehaviour {
 public:
  std::int32_t fps = 0;
  std::int32_t frameCount = 0;
  float timeElapsed = 0.0f;
  Engine::Ref<Engine::UI::Text> text;

  static void VisitFields(System::FieldList<FpsCounter>& f) {
    f.NonPublic("fps", &FpsCounter::fps);
    f.NonPublic("frameCount", &FpsCounter::frameCount);
    f.NonPublic("timeElapsed", &FpsCounter::timeElapsed);
  }

 protected:
  void Start() override;
  void Update() override;
};
