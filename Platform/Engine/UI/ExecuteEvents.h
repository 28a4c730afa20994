#pragma once
// Sending one UI event to an object's handlers.
//
// - `Execute(target, data, &IHandler::OnX)`: every component of `target` that implements the
//   contract and is enabled on an active object, in component order; true when one did.
//   A handler that throws is reported on the console; the others still run.
// - `GetEventHandler<IHandler>(obj)`: `obj` or the nearest of its parents that has such a
//   component; nullptr for none.
// - `ExecuteHierarchy(obj, data, &IHandler::OnX)`: Execute on GetEventHandler(obj); returns
//   that object.

#include <exception>

#include "Platform/Engine/Behaviour.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Transform.h"

namespace Engine::UI::ExecuteEvents {

namespace Detail {
// Whether the component takes events: not destroyed, and a behaviour enabled on an active
// object.
inline bool Receives(Component& component) {
  if (component.IsDestroyed()) return false;
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) return behaviour->IsActiveAndEnabled();
  return component.GetGameObject().ActiveInHierarchy();
}
}  // namespace Detail

template <class H>
bool CanHandle(const GameObject& obj) {
  for (Component* c : obj.GetComponents<Component>())
    if (dynamic_cast<H*>(c) && Detail::Receives(*c)) return true;
  return false;
}

template <class H, class D, class DataArg>
bool Execute(GameObject* target, DataArg& data, void (H::*method)(D&)) {
  if (!target || target->IsDestroyed()) return false;
  bool handled = false;
  for (Component* c : target->GetComponents<Component>()) {
    H* handler = dynamic_cast<H*>(c);
    if (!handler || !Detail::Receives(*c)) continue;
    handled = true;
    try {
      (handler->*method)(data);
    } catch (...) {
      Debug::LogException(std::current_exception(), c->Handle());
    }
  }
  return handled;
}

template <class H>
GameObject* GetEventHandler(GameObject* obj) {
  for (Transform* t = obj ? &obj->GetTransform() : nullptr; t; t = t->GetParent()) {
    if (CanHandle<H>(t->GetGameObject())) return &t->GetGameObject();
  }
  return nullptr;
}

template <class H, class D, class DataArg>
GameObject* ExecuteHierarchy(GameObject* root, DataArg& data, void (H::*method)(D&)) {
  GameObject* handler = GetEventHandler<H>(root);
  if (handler) Execute(handler, data, method);
  return handler;
}

}  // namespace Engine::UI::ExecuteEvents
