#pragma once
// Internal: ties the physics, navigation and camera stand-ins to the player's frame loop.
//
// `Ensure()` (called when the first collider, body, agent, obstacle or camera is made, and
// by the stand-ins' settings) adds three frame hooks, once per engine life:
//   - Input stage: the physics steps for the frame's time (Physics.h);
//   - AfterRoutines stage (after Update and the routines, before LateUpdate): navigation
//     agents move along their paths (NavMeshAgent.h);
//   - PostFrame stage: virtual cameras place the cameras they drive (Camera.h).
// `Player::Reset()` drops every frame hook; when these go, the stand-ins' settings and
// transient state go back to their defaults (gravity, the navigation areas, the screen size
// ...), so every test starts from the same engine. The next `Ensure()` adds them again.

namespace Engine::Detail {

class StandInHooks {
 public:
  static void Ensure();
  static bool Installed();
};

}  // namespace Engine::Detail
