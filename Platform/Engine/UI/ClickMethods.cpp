/*
 * Keeps one program-wide list of named component methods and calls them by name on a target's
 * components. AddEntry fills the list, and Invoke scans it for each live component and picks at
 * most one entry, so a method must be registered before the click that names it.
 */
#include "Platform/Engine/UI/ClickMethods.h"

#include <exception>
#include <vector>

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"

namespace Engine::UI {

namespace {

struct Entry {
  std::string name;
  std::type_index type;
  Component* (*match)(Component&);
  ClickMethods::Invoker invoke;
};

// Allocated on first use and never deleted, so registrations made during static initialization
// find it built.
std::vector<Entry>& Table() {
  static auto* table = new std::vector<Entry>;
  return *table;
}

}  // namespace

void ClickMethods::AddEntry(std::string name, std::type_index type, Match match, Invoker invoker) {
  for (Entry& e : Table()) {
    if (e.name == name && e.type == type) {
      e.invoke = std::move(invoker);
      return;
    }
  }
  Table().push_back({std::move(name), type, match, std::move(invoker)});
}

bool ClickMethods::IsRegistered(std::string_view method) {
  for (const Entry& e : Table()) {
    if (e.name == method) return true;
  }
  return false;
}

bool ClickMethods::Invoke(GameObject& target, std::string_view method) {
  bool reached = false;
  for (Component* component : target.GetAllComponents()) {
    if (component->IsDestroyed()) continue;
    // The registration of the exact type first, else the first one for a base of it.
    const Entry* chosen = nullptr;
    for (const Entry& e : Table()) {
      if (e.name != method || !e.match(*component)) continue;
      // With entries for a base and then for the derived type, a derived component first takes the
      // base's entry, then switches to its own and stops.
      if (e.type == std::type_index(typeid(*component))) {
        chosen = &e;
        break;
      }
      if (!chosen) chosen = &e;
    }
    if (!chosen) continue;
    reached = true;
    try {
      chosen->invoke(*component);
    } catch (...) {
      Debug::LogException(std::current_exception(), component->Handle());
    }
  }
  return reached;
}

}  // namespace Engine::UI
