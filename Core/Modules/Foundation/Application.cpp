/*
 * Copies five engine values through the setters, so a repeated call overwrites earlier ones.
 */
#include "Core/Modules/Foundation/Application.h"

#include "Platform/Engine/Application.h"

namespace Velmarin::Engine {

void Application::CacheRuntimeValues() {
  // The leading :: is needed: inside Velmarin, plain Engine names this namespace.
  SetDataPath(::Engine::Application::DataPath());
  SetPersistentDataPath(::Engine::Application::PersistentDataPath());
  SetTemporaryCachePath(::Engine::Application::TemporaryCachePath());
  SetStreamingAssetsPath(::Engine::Application::StreamingAssetsPath());
  SetIsBatchMode(::Engine::Application::IsBatchMode());
}

}  // namespace Velmarin::Engine
