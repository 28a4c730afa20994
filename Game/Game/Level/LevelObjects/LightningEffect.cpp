/*
 * Animates a bolt by drawing a new random line several times. Start launches the routine, which
 * alternates drawing with a wait, so each shape stands for one step before the line is emptied and
 * the object's removal is scheduled.
 */
#include "Game/Game/Level/LevelObjects/LightningEffect.h"

#include <algorithm>
#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Rendering/LineRenderer.h"
#include "Platform/Engine/YieldInstructions.h"

void LightningEffect::Start() {
  StartCoroutine(StartLightning());
}

Engine::Routine LightningEffect::StartLightning() {
  // With 3 steps of 0.05 s the line is gone after about 0.15 s. A count of 0 or less goes straight
  // to the clearing.
  for (std::int32_t i = 0; i < stepsCount; ++i) {
    GenerateLightning();
    co_await Engine::WaitForSeconds{effectStepDuration};
  }
  if (Engine::LineRenderer* line = lineRenderer.Get()) line->SetPositionCount(0);
  Engine::Object::Destroy(GetGameObject(), 1.0f);
}

void LightningEffect::GenerateLightning() {
  Engine::LineRenderer* line = lineRenderer.Get();
  if (line == nullptr) return;
  // Two points are the least that make a line, and they keep the divisor below at 1 or more.
  const std::int32_t n = std::max<std::int32_t>(numberOfPoints, 2);
  const Engine::Vector3 top = GetTransform().Position() + Engine::Vector3{0.0f, effectHeight, 0.0f};
  // Without a target the bolt ends at its own foot.
  const Engine::Vector3 bottom = target ? target->Position() : GetTransform().Position();
  const float last = static_cast<float>(n - 1);
  std::vector<Engine::Vector3> points(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    const float t = std::clamp(static_cast<float>(i) / last, 0.0f, 1.0f);
    Engine::Vector3& p = points[static_cast<std::size_t>(i)];
    // The last point gets no jitter, so the bolt lands exactly on its end.
    p.x = i == n - 1 ? bottom.x
                     : top.x + (bottom.x - top.x) * t +
                           Engine::Random::Range(-maxHorizontalOffset, maxHorizontalOffset);
    // Heights fall in equal steps: 10 points from 10 down to 1 lie 1 apart.
    p.y = top.y - (top.y - bottom.y) / last * static_cast<float>(i);
    p.z = top.z + (bottom.z - top.z) * t;
  }
  line->SetPositions(points);
}
