#pragma once
// The method table of content-bound clicks: the stand-in's form of a button's persistent
// click listeners, which name a method of a component on a target object. Each component
// type registers, once, the methods a button may call:
//
//   Engine::UI::ClickMethods::Register<PanelSwitcher>("SwitchPanel", &PanelSwitcher::SwitchPanel);
//
// `Invoke(target, method)` calls that method on every component of `target` whose type (or
// a base of it) registered the name, in component order; disabled components are called
// too. A method that throws is reported on the console and the others still run. False
// when no component of the target has the method. The table is program-wide and survives
// the engine's reset; registering a name again for the same type replaces the method.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "Platform/Engine/Component.h"

namespace Engine::UI {

class ClickMethods {
 public:
  using Invoker = std::function<void(Component&)>;

  template <class T>
  static void Register(std::string name, void (T::*method)()) {
    static_assert(std::is_base_of_v<Component, T>, "buttons call component methods");
    AddEntry(std::move(name), std::type_index(typeid(T)), &Cast<T>,
             [method](Component& c) { (static_cast<T&>(c).*method)(); });
  }

  static bool Invoke(GameObject& target, std::string_view method);
  static bool IsRegistered(std::string_view method);

 private:
  using Match = Component* (*)(Component&);
  template <class T>
  static Component* Cast(Component& c) {
    return dynamic_cast<T*>(&c) ? &c : nullptr;
  }
  static void AddEntry(std::string name, std::type_index type, Match match, Invoker invoker);
};

}  // namespace Engine::UI
