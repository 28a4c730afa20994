/*
 * Hands the engine three named callbacks to run around the loading of the first scene; it must be
 * called before the engine reaches those phases.
 */
#include "Core/Modules/ServicesFacadeCore/Core/CoreLoadHooks.h"

#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/LoadHooks.h"

namespace Velmarin {

void CoreLoadHooks::Register() {
  using ::Engine::LoadHooks;
  using ::Engine::LoadPhase;
  LoadHooks::Register(LoadPhase::BeforeSceneLoad, "Velmarin.Engine.Application.CacheRuntimeValues",
                      &Engine::Application::CacheRuntimeValues);
  LoadHooks::Register(LoadPhase::AfterSceneLoad, "Velmarin.Utility.ThreadUtility.SetMainThreadId",
                      &Utility::ThreadUtility::SetMainThreadId);
  // Comes after the main-thread hook of the same phase, because the start compares threads with
  // the id recorded there.
  LoadHooks::Register(LoadPhase::AfterSceneLoad, "Core.InitializeOnLoad", &Core::InitializeOnLoad);
}

}  // namespace Velmarin
