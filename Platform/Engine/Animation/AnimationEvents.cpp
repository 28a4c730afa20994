/*
 * Maps method names to component methods in one flat table shared by the whole program.
 * Registration goes through AddEntry, and Dispatch scans the table for each component of the
 * object and calls at most one entry per component.
 */
#include "Platform/Engine/Animation/AnimationEvents.h"

#include <exception>
#include <vector>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"

namespace Engine {

namespace {

struct Entry {
  std::string name;
  std::type_index type;
  Component* (*match)(Component&);
  AnimationEvents::Invoker invoke;
};

std::vector<Entry>& Table() {
  // Never freed, so the table outlives static objects that may still use it at exit.
  static auto* table = new std::vector<Entry>;
  return *table;
}

}  // namespace

void AnimationEvents::AddEntry(std::string name, std::type_index type, Match match, Invoker invoker) {
  for (Entry& e : Table()) {
    if (e.name == name && e.type == type) {
      // Replaced in place, so the entry keeps its rank among the base-class matches in Dispatch.
      e.invoke = std::move(invoker);
      e.match = match;
      return;
    }
  }
  Table().push_back(Entry{std::move(name), type, match, std::move(invoker)});
}

bool AnimationEvents::IsRegistered(std::string_view name) {
  for (const Entry& e : Table())
    if (e.name == name) return true;
  return false;
}

bool AnimationEvents::Dispatch(GameObject& obj, const AnimationEvent& event) {
  bool received = false;
  for (Component* c : obj.GetComponents<Component>()) {
    // A receiver called earlier in this loop may have destroyed this component.
    if (c->IsDestroyed()) continue;
    const Entry* chosen = nullptr;
    const std::type_index exact(typeid(*c));
    for (const Entry& e : Table()) {
      if (e.name != event.functionName) continue;
      if (e.type == exact) {
        chosen = &e;
        break;
      }
      if (!chosen && e.match(*c)) chosen = &e;
    }
    if (!chosen) continue;
    // Set before the call, so a receiver that throws still counts as one.
    received = true;
    try {
      chosen->invoke(*c, event);
    } catch (...) {
      Debug::LogException(std::current_exception(), c->Handle());
    }
  }
  if (!received) {
    Debug::LogError("AnimationEvent '" + event.functionName + "' on animation '" +
                        (event.clip ? event.clip->GetName() : std::string()) +
                        "' has no receiver! Are you missing a component?",
                    obj.Handle());
  }
  return received;
}

}  // namespace Engine
