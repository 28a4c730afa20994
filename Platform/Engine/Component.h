#pragma once
// The base of everything attached to a scene object (`GameObject`): the object's transform,
// behaviours, and the engine's own parts. A component belongs to exactly one object for
// its whole life; it is made by `GameObject::AddComponent<T>()` and ends with
// `Object::Destroy(component)` or with its object.
//
// A component's name is its object's name at the time it was added.
//
// Copying a component (its copy constructor or assignment, which Instantiate uses for types
// without registered fields) copies its settings, never the engine's bookkeeping: the copy
// keeps its own object, name and lifecycle state.

#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/Object.h"

namespace Engine {

class GameObject;
class Transform;
class ScriptBehaviour;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;
  // A copy belongs to no object until the engine attaches it.
  Component(const Component& other) : Object(other) {}
  Component& operator=(const Component&) { return *this; }

  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const;
  const std::string& GetTag() const;
  bool CompareTag(std::string_view tag) const;

  // Lookups on the component's own object (see GameObject).
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  bool TryGetComponent(T*& component) const;
  // Lookups in the object's hierarchy (see GameObject).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
  // Whether the engine attached the component to an object.
  bool IsAttached() const { return gameObject_ != nullptr; }

  // "name (Type.Name)".
  std::string ToString() const override;

  // The component as a script (lifecycle callbacks), or nullptr for the engine's own parts.
  virtual ScriptBehaviour* AsScript() { return nullptr; }
  virtual const ScriptBehaviour* AsScript() const { return nullptr; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  // Set when its destruction has begun (its callbacks are running).
  bool destroying_ = false;
};

}  // namespace Engine

// The lookups need the object's definition.
#include "Platform/Engine/GameObject.h"
