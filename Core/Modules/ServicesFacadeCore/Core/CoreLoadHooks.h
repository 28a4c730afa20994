#pragma once
// The SDK core's load-time hooks, registered with the engine before the player boots:
//
//   Velmarin::CoreLoadHooks::Register();
//   Engine::Player::Boot();
//
// - before the first scene loads: "Velmarin.Engine.Application.CacheRuntimeValues" (the
//   application paths, for worker threads);
// - after the first scene's objects exist, in this order:
//   "Velmarin.Utility.ThreadUtility.SetMainThreadId" (the dispatcher records the main
//   thread, so that nothing the start does is queued for a pump that has not run yet), then
//   "Core.InitializeOnLoad" (the first use of the locator, which starts the core when the
//   configuration says so).

namespace Velmarin {

class CoreLoadHooks {
 public:
  CoreLoadHooks() = delete;
  static void Register();
};

}  // namespace Velmarin
