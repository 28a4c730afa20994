// Instantiate: deep copies of scene objects and their components (rules in GameObject.h).

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "Platform/Engine/Behaviour.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/FieldCopy.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/World.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"

namespace Engine {

namespace {

// Shared by World::Instantiate and InstantiateComponent, which both throw it for a destroyed
// original.
constexpr std::string_view NullOriginal = "The Object you want to instantiate is null.";

// The objects of a hierarchy, parents first (each object before its children, children in
// order), with the index of each one's parent (none for the root).
void CollectHierarchy(GameObject& root, std::vector<GameObject*>& objects, std::vector<std::size_t>& parents) {
  // Marks the root's missing parent. World::Instantiate does not read this entry, as the first
  // copy takes the caller's parent instead.
  constexpr std::size_t none = static_cast<std::size_t>(-1);
  // An explicit stack (children pushed last to first) keeps the walk depth first.
  std::vector<std::pair<GameObject*, std::size_t>> stack{{&root, none}};
  while (!stack.empty()) {
    // Taken by value, because pop_back destroys the stack element and a reference to it would
    // dangle.
    auto [obj, parent] = stack.back();
    stack.pop_back();
    const std::size_t index = objects.size();
    objects.push_back(obj);
    parents.push_back(parent);
    const Transform& t = obj->GetTransform();
    // For a root R with children A and B, where A has a child A1, the lists become R, A, A1, B and
    // none, 0, 1, 0.
    for (std::size_t c = t.ChildCount(); c-- > 0;) stack.emplace_back(&t.GetChild(c).GetGameObject(), index);
  }
}

// The component's complete object (descriptors address complete objects).
void* Complete(Component& component) { return dynamic_cast<void*>(&component); }

}  // namespace

// Works in passes: it lists the hierarchy, makes every object with its components, copies the
// component fields, then places the root. The list is complete before the first copy exists, so a
// copy placed under its own original is not copied again. Fields wait until all objects are made
// because a reference may point to an object later in the list, whose copy must already be in
// pairs. Returns the root copy and the counterpart of request.counterpartOf, or null for the
// latter.
std::pair<GameObject*, Object*> World::Instantiate(GameObject& original, Transform* parent, const InstantiateRequest& request) {
  if (original.IsDestroyed()) throw System::ArgumentException(std::string(NullOriginal));
  // Clearing parent here, ahead of the lambda that captures it by reference, makes the scene
  // choice and the scale division below treat the copy as parentless.
  if (parent && (parent->IsDestroyed() || parent->GetGameObject().destroying_)) {
    Debug::LogError(System::Format("Instantiate: the parent given for the copy of '{0}' is destroyed; the copy is made at the scene root.",
                                   original.GetName()));
    parent = nullptr;
  }

  std::vector<GameObject*> originals;
  std::vector<std::size_t> parents;
  CollectHierarchy(original, originals, parents);

  std::vector<GameObject*> copies;
  copies.reserve(originals.size());
  // (original, copy) of every object and component, for redirecting references.
  std::vector<std::pair<const Object*, Object*>> pairs;
  pairs.reserve(originals.size() * 3);
  std::vector<std::pair<Component*, Component*>> components;

  Deferred([&] {
    try {
      // A creation scene is looked up only for a copy that has no parent and is not held;
      // otherwise the root is made with a null scene.
      SceneRecord* scene = parent || request.held ? nullptr : &CreationScene();
      for (std::size_t i = 0; i < originals.size(); ++i) {
        GameObject& from = *originals[i];
        // Parents come first in the list and each pass adds one copy, so copies[parents[i]]
        // already exists and matches originals[parents[i]].
        Transform* copyParent = i == 0 ? parent : copies[parents[i]]->transform_;
        GameObject& copy = NewObject(i == 0 ? from.GetName() + "(Clone)" : from.GetName(), i == 0 ? scene : nullptr,
                                     copyParent, from.activeSelf_);
        copies.push_back(&copy);
        copy.tag_ = from.tag_;
        copy.layer_ = from.layer_;
        Transform& fromTransform = *from.transform_;
        Transform& copyTransform = *copy.transform_;
        copyTransform.localPosition_ = fromTransform.localPosition_;
        copyTransform.localRotation_ = fromTransform.localRotation_;
        copyTransform.localScale_ = fromTransform.localScale_;
        pairs.emplace_back(&from, &copy);
        pairs.emplace_back(&fromTransform, &copyTransform);

        for (std::size_t c = 0; c < from.components_.size(); ++c) {
          Component* component = from.components_[c].get();
          // The new object already has its own transform, whose local values were copied above, so
          // making another one here would duplicate it.
          if (component == from.transform_ || component->IsDestroyed()) continue;
          const System::Type& type = System::Type::Of(typeid(*component));
          std::shared_ptr<void> made = type.CreateDefault();
          Object* madeObject = made ? Detail::FieldCopier::AsEngineObject(made.get(), type) : nullptr;
          // A null from the factory or from the conversion passes through the cast as null, so all
          // these failures end in the one error branch.
          auto* madeComponent = dynamic_cast<Component*>(madeObject);
          if (!madeComponent) {
            Debug::LogError(System::Format(
                "Instantiate: the component {0} of '{1}' cannot be made by its type's factory; the copy goes without it.",
                type.FullName(), from.GetName()));
            continue;
          }
          // The aliasing constructor shares ownership with made while pointing at its Component
          // part, so the object is still freed through the factory's own deleter.
          Attach(copy, std::shared_ptr<Component>(made, madeComponent));
          pairs.emplace_back(component, madeComponent);
          components.emplace_back(component, madeComponent);
        }
      }
      // Sorted by the original's address, which the binary search for counterpartOf at the end
      // depends on.
      std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

      Detail::FieldCopier copier(pairs);
      for (auto [from, to] : components) {
        const System::Type& type = System::Type::Of(typeid(*from));
        // One copier serves every component, so without this the failures of an earlier one would
        // be reported again for the next.
        copier.ClearFailures();
        if (!copier.CopyObject(type, Complete(*to), Complete(*from))) {
          Debug::LogError(System::Format(
              "Instantiate: {0} has no registered fields and cannot be copy-assigned; its copy on '{1}' keeps its default values.",
              type.FullName(), to->GetGameObject().GetName()));
        }
        for (const std::string& field : copier.Failures()) {
          Debug::LogError(System::Format("Instantiate: the field '{0}' of {1} on '{2}' could not be copied; the copy keeps its own value.",
                                         field, type.FullName(), to->GetGameObject().GetName()));
        }
        if (auto* behaviour = dynamic_cast<Behaviour*>(from)) dynamic_cast<Behaviour&>(*to).SetEnabled(behaviour->IsEnabled());
      }

      Transform& root = *copies.front()->transform_;
      switch (request.placement) {
        case InstantiateRequest::Placement::Local:
          break;
        case InstantiateRequest::Placement::World: {
          const Transform& from = *original.transform_;
          root.SetPosition(from.Position());
          root.SetRotation(from.Rotation());
          // The local scale is chosen per axis so that the parent's scale times it gives the
          // original's world scale: 6 under a parent of 2 becomes 3. An axis where the parent's
          // scale is 0 gets 0 instead of a division by zero.
          const Vector3 scale = from.LossyScale();
          const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
          auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
          root.localScale_ = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)};
          break;
        }
        case InstantiateRequest::Placement::Given:
          root.SetPosition(request.position);
          root.SetRotation(request.rotation);
          break;
      }
    } catch (...) {
      // Nothing of a half-made copy stays; none of it woke.
      if (!copies.empty()) DestroyGameObject(*copies.front());
      // Rethrowing keeps a failed copy from reaching the return below. Destroying the root is
      // enough, as the other copies hang beneath it.
      throw;
    }
  });

  Object* counterpart = nullptr;
  if (request.counterpartOf) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), request.counterpartOf,
                               [](const std::pair<const Object*, Object*>& p, const Object* o) { return p.first < o; });
    // lower_bound gives the first entry not below the key, so equality must be checked: a
    // component whose copy could not be made has no pair, and counterpart stays null.
    if (it != pairs.end() && it->first == request.counterpartOf) counterpart = it->second;
  }
  return {copies.front(), counterpart};
}

namespace Detail {

namespace {
// Position and rotation are carried over for every kind, but Instantiate reads them only for
// Given.
InstantiateRequest RequestOf(const InstantiatePlacement& placement) {
  InstantiateRequest request;
  switch (placement.kind) {
    case InstantiatePlacement::Kind::Local: request.placement = InstantiateRequest::Placement::Local; break;
    case InstantiatePlacement::Kind::World: request.placement = InstantiateRequest::Placement::World; break;
    case InstantiatePlacement::Kind::Given: request.placement = InstantiateRequest::Placement::Given; break;
  }
  request.position = placement.position;
  request.rotation = placement.rotation;
  return request;
}
}  // namespace

::Engine::GameObject& InstantiateObject(::Engine::GameObject& original, ::Engine::Transform* parent,
                                        const InstantiatePlacement& placement) {
  return *World::Get().Instantiate(original, parent, RequestOf(placement)).first;
}

::Engine::Component& InstantiateComponent(::Engine::Component& original, ::Engine::Transform* parent,
                                          const InstantiatePlacement& placement) {
  // An unattached component has no game object, and the copy is made of that whole object with its
  // children, not of the component alone.
  if (original.IsDestroyed() || !original.IsAttached()) throw System::ArgumentException(std::string(NullOriginal));
  InstantiateRequest request = RequestOf(placement);
  request.counterpartOf = &original;
  auto [root, counterpart] = World::Get().Instantiate(original.GetGameObject(), parent, request);
  if (auto* component = dynamic_cast<::Engine::Component*>(counterpart)) return *component;
  // The component's type could not be made: the copy's object stands without it.
  throw System::InvalidOperationException(System::Format("The component {0} of '{1}' could not be copied.",
                                                         original.GetType().FullName(), root->GetName()));
}

}  // namespace Detail

}  // namespace Engine
