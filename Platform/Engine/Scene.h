#pragma once
// A scene: a named set of root objects. `Scene` is a small value that names a scene by
// its handle; it stays valid while the scene exists (made by `SceneManager::CreateScene`
// or loaded from the build list) and becomes invalid when the scene is unloaded. A default
// `Scene` is invalid.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Scene {
 public:
  Scene() = default;

  bool IsValid() const;
  // Valid and done loading (a scene being built by its builder is valid but not loaded).
  bool IsLoaded() const;
  // Empty for an invalid scene.
  std::string Name() const;
  // The index in the build list; -1 for created scenes and for invalid ones.
  std::int32_t BuildIndex() const;
  std::int32_t Handle() const { return handle_; }
  std::size_t RootCount() const;
  // The root objects in order (for immediate use).
  std::vector<GameObject*> GetRootGameObjects() const;

  bool operator==(const Scene&) const = default;

 private:
  friend class World;
  friend class GameObject;
  explicit Scene(std::int32_t handle) : handle_(handle) {}
  std::int32_t handle_ = 0;
};

}  // namespace Engine
