#pragma once
// The bolt of a lightning strike: a jagged line from `effectHeight` above the bolt object
// down to `target`, redrawn `stepsCount` times `effectStepDuration` apart (scaled time), then
// cleared; the bolt object is destroyed one second later.

#include <cstdint>

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Rendering/LineRenderer.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/FieldList.h"

class LightningEffect : public Engine::ScriptBehaviour {
 public:
  // Where the bolt ends.
  Engine::Ref<Engine::Transform> target;
  Engine::Ref<Engine::LineRenderer> lineRenderer;
  std::int32_t numberOfPoints = 10;
  float effectHeight = 10.0f;
  float maxHorizontalOffset = 0.5f;
  std::int32_t stepsCount = 3;
  float effectStepDuration = 0.05f;

  // The bolt routine (started at the first frame).
  Engine::Routine StartLightning();
  // One jagged line of `numberOfPoints` (at least 2) points, jittered along x.
  void GenerateLightning();

  static void VisitFields(System::FieldList<LightningEffect>& f) {
    f.Public("target", &LightningEffect::target);
    f.Public("lineRenderer", &LightningEffect::lineRenderer);
    f.Public("numberOfPoints", &LightningEffect::numberOfPoints);
    f.Public("effectHeight", &LightningEffect::effectHeight);
    f.Public("maxHorizontalOffset", &LightningEffect::maxHorizontalOffset);
    f.Public("stepsCount", &LightningEffect::stepsCount);
    f.Public("effectStepDuration", &LightningEffect::effectStepDuration);
  }

 protected:
  void Start() override;
};
