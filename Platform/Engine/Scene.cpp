/*
 * Answers queries by looking the handle up in the World on every call, so a Scene value holds no
 * pointer that could dangle; a failed lookup gives a neutral result.
 */
#include "Platform/Engine/Scene.h"

#include "Platform/Engine/World.h"

namespace Engine {

bool Scene::IsValid() const { return World::Get().FindScene(handle_) != nullptr; }

bool Scene::IsLoaded() const {
  const auto* scene = World::Get().FindScene(handle_);
  return scene && scene->loaded;
}

std::string Scene::Name() const {
  const auto* scene = World::Get().FindScene(handle_);
  return scene ? scene->name : std::string();
}

std::int32_t Scene::BuildIndex() const {
  const auto* scene = World::Get().FindScene(handle_);
  return scene ? scene->buildIndex : -1;
}

std::size_t Scene::RootCount() const {
  const auto* scene = World::Get().FindScene(handle_);
  return scene ? scene->roots.size() : 0;
}

// Returns a copy, so editing the list leaves the scene's own roots unchanged.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  const auto* scene = World::Get().FindScene(handle_);
  return scene ? scene->roots : std::vector<GameObject*>{};
}

}  // namespace Engine
