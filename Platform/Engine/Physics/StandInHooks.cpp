/*
 * Advances physics, navigation and cameras from three player frame hooks and resets their state
 * once those hooks are gone. The hooks share one Sentinel through a shared_ptr, so its destructor
 * runs when the last of them is destroyed, and a static flag keeps repeated Ensure calls from
 * adding a second set.
 */
#include "Platform/Engine/Physics/StandInHooks.h"

#include <memory>

#include "Platform/Engine/AI/NavMeshWorld.h"
#include "Platform/Engine/Physics/PhysicsWorld.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Rendering/Camera.h"

namespace Engine::Detail {

namespace {

bool& InstalledFlag() {
  static bool installed = false;
  return installed;
}

// Shared by the three hooks; it goes when the player drops them.
struct Sentinel {
  Sentinel() = default;
  Sentinel(const Sentinel&) = delete;
  Sentinel& operator=(const Sentinel&) = delete;
  ~Sentinel() {
    InstalledFlag() = false;
    PhysicsWorld::Get().ResetState();
    NavMeshWorld::Get().ResetState();
    CameraSystem::ResetState();
  }
};

}  // namespace

void StandInHooks::Ensure() {
  if (InstalledFlag()) return;
  InstalledFlag() = true;
  // This local reference ends with the call, leaving the hooks as the owners.
  auto sentinel = std::make_shared<Sentinel>();
  Player::AddFrameHook(FrameStage::Input, [sentinel] { PhysicsWorld::Get().AdvanceFrame(); });
  Player::AddFrameHook(FrameStage::AfterRoutines, [sentinel] { NavMeshWorld::Get().AdvanceFrame(); });
  Player::AddFrameHook(FrameStage::PostFrame, [sentinel] { CameraSystem::AdvanceFrame(); });
}

bool StandInHooks::Installed() { return InstalledFlag(); }

}  // namespace Engine::Detail
