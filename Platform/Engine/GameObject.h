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
// - `CreatePrefab(name)` makes a template held outside every scene (a prefab): it and the
//   objects below it are never active in the hierarchy, so their components never awake;
//   it survives scene loads and lives until destroyed. Prefab files loaded through
//   `Resources::Load<GameObject>(path)` are held the same way.
// - Tags are names in the project's table (TagManager.h); layers are numbers with names
//   (LayerMask).
//
// Lookups in the hierarchy:
// - `GetComponentInChildren<T>(includeInactive)`: the object itself, then its children
//   depth first (each child before the next sibling); only objects active in the
//   hierarchy unless `includeInactive`. Disabled components count.
// - `GetComponentInParent<T>(includeInactive)`: the object itself, then each parent up to
//   the root, with the same activity rule.
// - `Find(name)`: the first active object of a scene with that name, in creation order; a
//   name with '/' is a path ("Level/Player": an object named "Level" with a child
//   "Player"; "/Level/Player": "Level" must be a root).
//
// Instantiate (Object::Instantiate) makes a deep copy of an object and the objects below it:
// names (the copy's root is named after the original with "(Clone)" appended), tags,
// layers, own active flags, local poses and components in their order. Each component's copy is made by its type's
// factory and receives the original's values:
// - a type whose fields are registered (VisitFields, bases included) gets those fields,
//   except constants and non-serialized ones; other members keep the values the factory
//   gave. Values are copied deeply: lists, arrays, dictionaries and structs element by
//   element, a referenced plain object (std::shared_ptr) as a new copy of its own.
// - a type without registered fields is copied whole by its copy assignment; a type that
//   has neither gets its default values, with an error line.
// - `enabled` of behaviours is always copied.
// Every reference (Ref<T>, std::weak_ptr, std::shared_ptr) to an object or component of
// the copied hierarchy is redirected to its copy; references to anything else stay as they
// are. Nothing of the copy awakes before all its values are in place; then Awake and
// OnEnable run for the copy's scripts in hierarchy order (parents first, components in
// order), now when the copy is active in the hierarchy (inside a scene builder, after it).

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
  // A new template object held outside every scene (see above).
  static GameObject& CreatePrefab(std::string name);
  // Whether the object is a prefab or lies below one (held outside the scenes).
  bool IsPrefab() const { return sceneHandle_ == 0; }

  // The first active object of a scene with that name or path (see above), or nullptr.
  static GameObject* Find(std::string_view name);
  // The first active object of a scene with that tag, or nullptr; an undefined tag is an
  // error line.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  Transform& GetTransform() const { return *transform_; }
  // The scene the object belongs to (the engine's "DontDestroyOnLoad" scene for kept-alive
  // objects).
  Scene GetScene() const;

  const std::string& GetTag() const { return tag_; }
  // A tag not yet in the project's table (TagManager) is added to it; an empty tag is
  // refused with an error line. (Content files are stricter: they take defined tags only.)
  void SetTag(std::string tag);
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
  // The components in order (for immediate use).
  std::vector<Component*> GetAllComponents() const;

  // Lookups on the object and below it, or on the object and above it (see above).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  // Walks the components of the object and below it (depth first) or of the object and
  // above it, in the order of the lookups, until `visit` returns true. Objects not active
  // in the hierarchy are passed over unless `includeInactive`.
  using ComponentVisitor = bool (*)(Component& component, void* context);
  void VisitInChildren(bool includeInactive, ComponentVisitor visit, void* context) const;
  void VisitInParents(bool includeInactive, ComponentVisitor visit, void* context) const;
  // The object's own components in order, until `visit` returns true (then true).
  bool VisitComponents(ComponentVisitor visit, void* context) const;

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
  // The descriptor with what the compiler knows (factory, copying): Instantiate copies
  // components through it.
  (void)System::Type::Of<T>();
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

namespace Detail {
template <class T>
bool FindFirst(::Engine::Component& component, void* context) {
  if (auto* typed = dynamic_cast<T*>(&component)) {
    *static_cast<T**>(context) = typed;
    return true;
  }
  return false;
}
template <class T>
bool CollectAll(::Engine::Component& component, void* context) {
  if (auto* typed = dynamic_cast<T*>(&component)) static_cast<std::vector<T*>*>(context)->push_back(typed);
  return false;
}

// Walks the components of the objects in the scenes (creation order) until `visit` returns
// true; prefabs are never visited, inactive objects only with `includeInactive`.
void VisitSceneComponents(bool includeInactive, ::Engine::GameObject::ComponentVisitor visit, void* context);

struct InstantiatePlacement {
  enum class Kind { Local, World, Given } kind = Kind::Local;
  ::Engine::Vector3 position;
  ::Engine::Quaternion rotation;
};
::Engine::GameObject& InstantiateObject(::Engine::GameObject& original, ::Engine::Transform* parent, const InstantiatePlacement& placement);
::Engine::Component& InstantiateComponent(::Engine::Component& original, ::Engine::Transform* parent, const InstantiatePlacement& placement);

template <class T>
T& InstantiateAs(T& original, ::Engine::Transform* parent, const InstantiatePlacement& placement) {
  if constexpr (std::is_same_v<T, ::Engine::GameObject>) {
    return InstantiateObject(original, parent, placement);
  } else {
    static_assert(std::is_base_of_v<::Engine::Component, T>, "Instantiate copies scene objects and components");
    return dynamic_cast<T&>(InstantiateComponent(original, parent, placement));
  }
}
}  // namespace Detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitInChildren(includeInactive, &Detail::FindFirst<T>, &found);
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  VisitInChildren(includeInactive, &Detail::CollectAll<T>, &found);
  return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  T* found = nullptr;
  VisitInParents(includeInactive, &Detail::FindFirst<T>, &found);
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
  std::vector<T*> found;
  VisitInParents(includeInactive, &Detail::CollectAll<T>, &found);
  return found;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  Detail::VisitSceneComponents(includeInactive, &Detail::FindFirst<T>, &found);
  return found;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> found;
  Detail::VisitSceneComponents(includeInactive, &Detail::CollectAll<T>, &found);
  return found;
}

template <class T>
T& Object::Instantiate(T& original) {
  return Detail::InstantiateAs(original, nullptr, {});
}

template <class T>
T& Object::Instantiate(T& original, Transform* parent, bool instantiateInWorldSpace) {
  Detail::InstantiatePlacement placement;
  if (instantiateInWorldSpace) placement.kind = Detail::InstantiatePlacement::Kind::World;
  return Detail::InstantiateAs(original, parent, placement);
}

template <class T>
T& Object::Instantiate(T& original, Vector3 position, Quaternion rotation) {
  return Detail::InstantiateAs(original, nullptr, {Detail::InstantiatePlacement::Kind::Given, position, rotation});
}

template <class T>
T& Object::Instantiate(T& original, Vector3 position, Quaternion rotation, Transform* parent) {
  return Detail::InstantiateAs(original, parent, {Detail::InstantiatePlacement::Kind::Given, position, rotation});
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

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
  return gameObject_->GetComponentsInParent<T>(includeInactive);
}

}  // namespace Engine

#include "Platform/Engine/Transform.h"
