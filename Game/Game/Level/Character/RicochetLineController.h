#pragma once
// The trajectory preview shown while the player aims: a dotted line from the muzzle along
// the model's facing, bouncing off surfaces for a path of 10 units, and a second line traced
// on the floor (every point at height 0.01) as its shadow.
//
// It is a hint, not a simulation of the bullet: its rays see only the layer named "Default",
// it stops at colliders tagged "Wall" and reflects off everything else, in three dimensions.
// It allows the character's `maxRicochets` + 1 hits. Points lie every 0.25 units along each
// straight piece, plus one at every hit and one at the end; both lines are rebuilt from one
// point every frame while `isLineRendererEnabled`.
//
// EnableLineRenderer(true) starts drawing at once and shows the renderers 0.125 s later
// (scaled time), so the line appears once it has been computed; EnableLineRenderer(false)
// stops drawing and hides both renderers at once.

#include <cstdint>
#include <vector>

#include "Platform/Engine/Coroutine.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Rendering/LineRenderer.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Runtime/FieldList.h"

class PlayerController;

class RicochetLineController : public Engine::ScriptBehaviour {
 public:
  // The path length in effect (set at every redraw).
  static constexpr float PathLength = 10.0f;
  // Distance between two points of a straight piece.
  static constexpr float PointSpacing = 0.25f;
  static constexpr float ShadowHeight = 0.01f;
  // Scaled seconds between switching the preview on and showing the renderers.
  static constexpr float ShowDelay = 0.125f;

  float trajectoryLength = 5.0f;
  Engine::Ref<Engine::LineRenderer> lineRenderer;
  Engine::Ref<Engine::LineRenderer> lineRendererShadow;
  // Hits drawn (set to the character's maxRicochets + 1 at every redraw).
  std::int32_t maxReflectionCount = 2;
  // The longest single ray.
  float maxStepDistance = 200.0f;
  Engine::Ref<Engine::Transform> shootPoint;
  // Its forward is the starting direction.
  Engine::Ref<Engine::GameObject> model;
  bool isLineRendererEnabled = false;
  Engine::Ref<PlayerController> playerController;
  Engine::Coroutine enableLineRendererRoutine;

  // Called by the character when aiming starts or stops and when it shoots.
  void EnableLineRenderer(bool value);
  // Rebuilds both lines (nothing while the preview is off).
  void DrawTrajectory();

  static void VisitFields(System::FieldList<RicochetLineController>& f);

 protected:
  void Update() override;

 private:
  Engine::Routine EnableAfterDelay();
  void SetRenderersEnabled(bool enabled);
  // Fills `points_` with the path from `origin` along `direction`.
  void TracePath(Engine::Vector3 origin, Engine::Vector3 direction);
  void Append(Engine::Vector3 point) { points_.push_back(point); }

  // The points of the current redraw (kept to reuse their storage) and their shadows.
  std::vector<Engine::Vector3> points_;
  std::vector<Engine::Vector3> shadowPoints_;
};
