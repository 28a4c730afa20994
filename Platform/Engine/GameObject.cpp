/*
 * Carries out the state changes, component walks and searches of scene objects. Creation,
 * attaching components and the effects of a changed active flag are passed to World. The visitor
 * walks over children, parents and whole scenes rest on VisitComponents, which skips destroyed
 * components and stops once the visitor returns true. Searches by name and tag scan World's object
 * list instead, testing each entry for null first.
 */
#include "Platform/Engine/GameObject.h"

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Scene.h"
#include "Platform/Engine/TagManager.h"
#include "Platform/Engine/World.h"
#include "Platform/Runtime/Format.h"

namespace Engine {

namespace {

// includeInactive waives only the activity test; destroyed objects and prefabs are refused either
// way.
bool InScene(const GameObject& obj, bool includeInactive) {
  return !obj.IsDestroyed() && !obj.IsPrefab() && (includeInactive || obj.ActiveInHierarchy());
}

// Visits the object and its descendants, depth first; true when `visit` stopped the walk.
bool VisitTree(const GameObject& obj, bool includeInactive, GameObject::ComponentVisitor visit, void* context) {
  // An inactive object ends its whole branch, because nothing below it can be active in the
  // hierarchy.
  if (!includeInactive && !obj.ActiveInHierarchy()) return false;
  if (obj.VisitComponents(visit, context)) return true;
  const Transform& t = obj.GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    if (VisitTree(t.GetChild(i).GetGameObject(), includeInactive, visit, context)) return true;
  }
  return false;
}

// The first object in creation order that `match` accepts.
template <class Match>
GameObject* FirstObject(Match&& match) {
  for (const auto& obj : World::Get().Objects()) {
    if (obj && match(*obj)) return obj.get();
  }
  return nullptr;
}

bool CheckTag(std::string_view tag) {
  if (TagManager::IsTagDefined(tag)) return true;
  Debug::LogError(System::Format("Tag: {0} is not defined.", std::string(tag)));
  return false;
}

}  // namespace

GameObject::GameObject(Key, std::string name) : Object(std::move(name)) {}

GameObject& GameObject::Create(std::string name) { return World::Get().CreateGameObject(std::move(name)); }

GameObject& GameObject::CreatePrefab(std::string name) { return World::Get().CreateDetached(std::move(name), nullptr); }

Scene GameObject::GetScene() const { return Scene(sceneHandle_); }

void GameObject::SetTag(std::string tag) {
  // AddTag is tried only for an unknown tag; if it refuses, the object keeps its old tag.
  if (!TagManager::IsTagDefined(tag) && !TagManager::AddTag(tag)) return;
  tag_ = std::move(tag);
}

void GameObject::SetLayer(std::int32_t layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogError(System::Format("A layer is a number from 0 to 31; {0} was given to '{1}'.", layer, GetName()));
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  // The flag changes before World is told, since World receives only the object and has to read
  // the new value from it. Setting the same value again returns above and notifies nobody.
  activeSelf_ = active;
  World::Get().ActiveSelfChanged(*this);
}

void GameObject::Attach(const std::shared_ptr<Component>& component) { World::Get().Attach(*this, component); }

std::size_t GameObject::ComponentCount() const {
  std::size_t count = 0;
  for (const auto& c : components_) {
    // Destroyed components can still be in the list, so its size may exceed this count.
    if (!c->IsDestroyed()) ++count;
  }
  return count;
}

std::vector<Component*> GameObject::GetAllComponents() const {
  std::vector<Component*> result;
  result.reserve(components_.size());
  for (const auto& c : components_) {
    if (!c->IsDestroyed()) result.push_back(c.get());
  }
  return result;
}

void GameObject::VisitInChildren(bool includeInactive, ComponentVisitor visit, void* context) const {
  VisitTree(*this, includeInactive, visit, context);
}

void GameObject::VisitInParents(bool includeInactive, ComponentVisitor visit, void* context) const {
  for (const Transform* t = transform_; t; t = t->GetParent()) {
    const GameObject& obj = t->GetGameObject();
    // The walk goes on past an inactive object instead of stopping, as a parent can be active
    // while its child is switched off.
    if (!includeInactive && !obj.ActiveInHierarchy()) continue;
    if (obj.VisitComponents(visit, context)) return;
  }
}

bool GameObject::VisitComponents(ComponentVisitor visit, void* context) const {
  // By index: a visit that adds a component does not disturb the walk.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // The plain pointer is taken before the visit, which may make the list reallocate. The size is
    // read on each turn, so a component appended meanwhile is visited too.
    Component* c = components_[i].get();
    if (!c->IsDestroyed() && visit(*c, context)) return true;
  }
  return false;
}

GameObject* GameObject::Find(std::string_view name) {
  const std::size_t slash = name.find('/');
  if (slash == std::string_view::npos) {
    return FirstObject([&](const GameObject& obj) { return InScene(obj, false) && obj.GetName() == name; });
  }
  // A path: its first name picks the object (a root when the path starts with '/'), the
  // rest walks down its children.
  const bool fromRoot = slash == 0;
  const std::string_view path = fromRoot ? name.substr(1) : name;
  const std::size_t split = path.find('/');
  const std::string_view first = path.substr(0, split);
  // "/Level/Player" gives first "Level" and rest "Player". "Level/" leaves rest empty, so it finds
  // "Level" itself.
  const std::string_view rest = split == std::string_view::npos ? std::string_view() : path.substr(split + 1);
  GameObject* found = nullptr;
  // The result of FirstObject is ignored: it is the object matching the first name, while found
  // may be a descendant. Returning false tries the next object, so a second "Level" is searched
  // when the first has no "Player".
  FirstObject([&](const GameObject& obj) {
    if (!InScene(obj, false) || obj.GetName() != first) return false;
    if (fromRoot && obj.GetTransform().GetParent()) return false;
    if (rest.empty()) {
      found = const_cast<GameObject*>(&obj);
      return true;
    }
    Transform* target = obj.GetTransform().Find(rest);
    // Only the starting object was tested for activity; the one at the end of the path may be
    // switched off on its own.
    if (!target || !target->GetGameObject().ActiveInHierarchy()) return false;
    found = &target->GetGameObject();
    return true;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  // An undefined tag is logged, which tells a misspelt tag from one that no object carries.
  if (!CheckTag(tag)) return nullptr;
  return FirstObject([&](const GameObject& obj) { return InScene(obj, false) && obj.CompareTag(tag); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> result;
  if (!CheckTag(tag)) return result;
  for (const auto& obj : World::Get().Objects()) {
    if (obj && InScene(*obj, false) && obj->CompareTag(tag)) result.push_back(obj.get());
  }
  return result;
}

namespace Detail {

void VisitSceneComponents(bool includeInactive, GameObject::ComponentVisitor visit, void* context) {
  const auto& objects = World::Get().Objects();
  // Objects made during the walk are not part of it (the count is taken first).
  const std::size_t count = objects.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The entry is looked up by index on each turn because a visit may create objects and make the
    // list grow. With the count fixed, the list must not shrink below it during the walk.
    GameObject* obj = objects[i].get();
    if (!obj || !InScene(*obj, includeInactive)) continue;
    if (obj->VisitComponents(visit, context)) return;
  }
}

}  // namespace Detail

}  // namespace Engine
