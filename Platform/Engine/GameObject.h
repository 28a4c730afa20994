#pragma once
// Scene objects: a name, a tag, a layer, an own active flag and the flag as the hierarchy
// gives it, a transform (always the first component) and ordered components.
//
// - `GameObject::Create(name)` makes an object at the root of the active scene (or of the
//   scene being built by a scene builder). The engine owns it; code keeps `Ref<GameObject>`
//   handles, which read as none once it is destroyed.
// - `AddComponent<T>()` on an object active in the hierarchy calls the component's Awake
//   and then OnEnable before it returns; on an inactive object they wait until the object
//   becomes active. Inside a scene builder they wait until the builder has finished.
// - Lookups return pointers for immediate use (nullptr for none); they stay valid until the
//   end of the frame at least.
// - `SetActive(false)` calls OnDisable on the enabled scripts of the object and its
//   children (parents first, components in order) and stops their routines; `SetActive(true)`
//   wakes scripts that never awoke and calls OnEnable.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/MissingReferenceException.h"
#include "Platform/Engine/Object.h"

namespace Engine {

class Scene;
class Transform;

class GameObject final : public Object {
  struct Key {
    explicit Key() = default;
  };

 public:
  // Made through Create (the key is the engine's).
  GameObject(Key, std::string name);
  ~GameObject() override = default;

  // A new active object at the root of the active scene (or of the scene being built).
  static GameObject& Create(std::string name = "New Game Object");

  Transform& GetTransform() const { return *transform_; }
  // The scene the object belongs to (the engine's "DontDestroyOnLoad" scene for kept-alive
  // objects).
  Scene GetScene() const;

  const std::string& GetTag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // Exact, case-sensitive comparison.
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  std::int32_t GetLayer() const { return layer_; }
  // Layers are 0 to 31; another value is refused with an error line.
  void SetLayer(std::int32_t layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Adds a new component of type T (default constructible, not Transform).
  template <class T>
  T& AddComponent();

  // The first component that is a T (in the order they were added), or nullptr.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  bool TryGetComponent(T*& component) const {
    component = GetComponent<T>();
    return component != nullptr;
  }
  std::size_t ComponentCount() const;

 private:
  friend class World;
  friend class Transform;

  void Attach(const std::shared_ptr<Component>& component);

  std::vector<std::shared_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  std::string tag_ = "Untagged";
  std::int32_t layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  // Set when its destruction has begun (its callbacks are running).
  bool destroying_ = false;
  std::int32_t sceneHandle_ = 0;
  std::size_t registrySlot_ = 0;
};

template <class T>
T& GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a component type");
  static_assert(!std::is_same_v<T, Transform>, "every object already has its transform");
  static_assert(std::is_default_constructible_v<T>, "components are default constructible");
  if (IsDestroyed() || destroying_) {
    throw MissingReferenceException("The object of type 'GameObject' has been destroyed but you are still trying to access it.");
  }
  auto component = std::make_shared<T>();
  T& result = *component;
  Attach(component);
  return result;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->IsDestroyed()) continue;
    if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> result;
  for (const auto& c : components_) {
    if (c->IsDestroyed()) continue;
    if (auto* typed = dynamic_cast<T*>(c.get())) result.push_back(typed);
  }
  return result;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}

template <class T>
bool Component::TryGetComponent(T*& component) const {
  return gameObject_->TryGetComponent(component);
}

}  // namespace Engine

#include "Platform/Engine/Transform.h"
