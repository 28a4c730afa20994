/*
 * Fronts the World singleton with static calls: scene queries, moves and the load event are passed
 * straight through, and no state is kept here. Both LoadScene overloads settle on a build index
 * first; if there is none they log an error and return. Otherwise they only hand a request to
 * World, so the caller goes on running before the scene is loaded.
 */
#include "Platform/Engine/SceneManager.h"

#include "Platform/Engine/Content.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/World.h"
#include "Platform/Runtime/Format.h"

namespace Engine {

std::int32_t SceneManager::AddToBuild(std::string name, SceneBuilder builder) {
  return World::Get().AddToBuild(std::move(name), std::move(builder));
}

std::int32_t SceneManager::AddSceneFileToBuild(std::string resourcePath) {
  // The text after the last slash becomes the scene name, so "Levels/Cave/Entry" is added as
  // "Entry". Two paths with the same last part therefore give the same name.
  const std::size_t slash = resourcePath.rfind('/');
  std::string name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
  // The name was copied out above, so the path can be moved into the lambda, which keeps its own
  // string for every later load.
  return World::Get().AddToBuild(std::move(name), [path = std::move(resourcePath)](Scene) { Content::LoadSceneObjects(path); });
}

std::int32_t SceneManager::SceneCountInBuildSettings() { return World::Get().BuildCount(); }

Scene SceneManager::CreateScene(const std::string& name) { return World::Get().CreateScene(name); }

Scene SceneManager::GetActiveScene() { return World::Get().ActiveScene(); }

bool SceneManager::SetActiveScene(Scene scene) { return World::Get().SetActiveScene(scene); }

Scene SceneManager::GetSceneByName(std::string_view name) { return World::Get().SceneByName(name); }

std::int32_t SceneManager::SceneCount() { return World::Get().SceneCount(); }

Scene SceneManager::GetSceneAt(std::int32_t index) { return World::Get().SceneAt(index); }

void SceneManager::LoadScene(std::int32_t buildIndex, LoadSceneMode mode) {
  World& world = World::Get();
  // Valid indices run from 0 to BuildCount() - 1, so an empty build list refuses every index.
  if (buildIndex < 0 || buildIndex >= world.BuildCount()) {
    Debug::LogError(System::Format("Cannot load the scene of build index {0}: the build list has {1} scene(s).",
                                   buildIndex, world.BuildCount()));
    return;
  }
  world.RequestLoad(buildIndex, mode);
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  World& world = World::Get();
  const std::int32_t index = world.BuildIndexOf(name);
  if (index < 0) {
    Debug::LogError(System::Format("Scene '{0}' couldn't be loaded because it is not in the build list.", std::string(name)));
    return;
  }
  world.RequestLoad(index, mode);
}

void SceneManager::MoveGameObjectToScene(GameObject& obj, Scene scene) { World::Get().MoveToScene(obj, scene); }

System::Event<Scene, LoadSceneMode>& SceneManager::SceneLoaded() { return World::Get().SceneLoaded(); }

}  // namespace Engine
