/*
 * Computes the aiming preview by casting rays from the muzzle and reflecting them at each hit.
 * Update redraws while isLineRendererEnabled is set; a redraw refreshes the limits, lets TracePath
 * fill points_, and copies the result to the line and, flattened, to its shadow. Visibility is
 * separate from drawing: the renderers are switched by EnableLineRenderer and its delayed routine.
 */
#include "Game/Game/Level/Character/RicochetLineController.h"

#include <limits>

#include "Game/Game/Level/Character/PlayerController.h"
#include "Platform/Engine/LayerMask.h"
#include "Platform/Engine/Physics/Collider.h"
#include "Platform/Engine/Physics/Physics.h"
#include "Platform/Engine/Rendering/LineRenderer.h"
#include "Platform/Engine/YieldInstructions.h"

using Engine::Vector3;

void RicochetLineController::VisitFields(System::FieldList<RicochetLineController>& f) {
  f.Public("trajectoryLength", &RicochetLineController::trajectoryLength);
  f.Public("lineRenderer", &RicochetLineController::lineRenderer);
  f.Public("lineRendererShadow", &RicochetLineController::lineRendererShadow);
  f.Public("maxReflectionCount", &RicochetLineController::maxReflectionCount);
  f.Public("maxStepDistance", &RicochetLineController::maxStepDistance);
  f.Public("shootPoint", &RicochetLineController::shootPoint);
  f.Public("model", &RicochetLineController::model);
}

void RicochetLineController::Update() {
  DrawTrajectory();
}

void RicochetLineController::SetRenderersEnabled(bool enabled) {
  if (Engine::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(enabled);
  if (Engine::LineRenderer* shadow = lineRendererShadow.Get()) shadow->SetEnabled(enabled);
}

void RicochetLineController::EnableLineRenderer(bool value) {
  // A show still waiting is cancelled first; otherwise it could reveal the renderers after the
  // preview was switched off.
  StopCoroutine(enableLineRendererRoutine);
  enableLineRendererRoutine = Engine::Coroutine();
  if (value) {
    enableLineRendererRoutine = StartCoroutine(EnableAfterDelay());
  } else {
    isLineRendererEnabled = false;
    SetRenderersEnabled(false);
  }
}

Engine::Routine RicochetLineController::EnableAfterDelay() {
  // Set before the wait, so Update already fills the lines while the renderers are still hidden.
  isLineRendererEnabled = true;
  co_await Engine::WaitForSeconds{ShowDelay};
  SetRenderersEnabled(true);
}

void RicochetLineController::DrawTrajectory() {
  if (!isLineRendererEnabled) return;
  playerController = GetGameObject().GetComponent<PlayerController>();
  if (PlayerController* player = playerController.Get()) {
    // One hit more than the bullet's budget (kept within the integer's range).
    maxReflectionCount = player->maxRicochets < std::numeric_limits<std::int32_t>::max() ? player->maxRicochets + 1
                                                                                          : player->maxRicochets;
  }
  trajectoryLength = PathLength;

  const Engine::GameObject* facing = model.Get();
  const Engine::Transform* muzzle = shootPoint.Get();
  const Vector3 direction = (facing != nullptr ? facing->GetTransform() : GetTransform()).Forward();
  const Vector3 origin = (muzzle != nullptr ? *muzzle : GetTransform()).Position();

  points_.clear();
  Append(origin);
  // With no hits allowed the line is just its origin.
  if (maxReflectionCount >= 1) TracePath(origin, direction);

  if (Engine::LineRenderer* line = lineRenderer.Get()) line->SetPositions(points_);
  if (Engine::LineRenderer* shadow = lineRendererShadow.Get()) {
    shadowPoints_.clear();
    for (const Vector3& p : points_) shadowPoints_.push_back({p.x, ShadowHeight, p.z});
    shadow->SetPositions(shadowPoints_);
  }
}

void RicochetLineController::TracePath(Vector3 origin, Vector3 direction) {
  const std::int32_t defaultLayer = Engine::LayerMask::GetMask({"Default"});
  float travelled = 0.0f;
  std::int32_t hits = 0;
  do {
    float length = PathLength - travelled;
    // Caps the ray at maxStepDistance; with 200 the remaining path, at most 10, is the shorter
    // one.
    if (!(length < maxStepDistance)) length = maxStepDistance;
    const Vector3 unit = direction.Normalized();
    Vector3 cursor = origin;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(origin, direction, hit, length, defaultLayer)) {
      // For a free path of 10 units the loop lays 39 points and leaves 0.25, which the last Append
      // covers.
      while (length > PointSpacing) {
        cursor += unit * PointSpacing;
        Append(cursor);
        length -= PointSpacing;
      }
      // The end of the path, from the last point laid.
      Append(cursor + unit * length);
      return;
    }
    float distance = hit.distance;
    // A hit at 1.1 gets points at 0.25, 0.5, 0.75 and 1.0, then the hit point; the remaining 0.1
    // is added to travelled further down.
    while (distance > PointSpacing) {
      cursor += unit * PointSpacing;
      Append(cursor);
      distance -= PointSpacing;
      travelled += PointSpacing;
    }
    Append(hit.point);
    // Tested after the hit point is laid, so the line still touches the wall.
    if (hit.collider->GetGameObject().CompareTag("Wall")) return;
    hits += 1;
    // With maxRicochets 2 the limit is 3, and the line ends at its third hit.
    if (hits >= maxReflectionCount) return;
    travelled += distance;
    // Mirrors the direction about the surface: (1, -1, 0) on a floor with normal (0, 1, 0) has dot
    // product -1 and becomes (1, 1, 0).
    direction = direction - hit.normal * (2.0f * Vector3::Dot(direction, hit.normal));
    origin = hit.point;
  } while (travelled < trajectoryLength);
}
