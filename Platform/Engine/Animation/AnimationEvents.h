#pragma once
// The method table of animation events: the stand-in's form of calling a component method
// by the name an animation clip gives. Each component type registers the methods a clip may
// call, once, at start-up (a module's registration function):
//
//   AnimationEvents::Register<EnemyAnimatorListener>("OnAttackAnimation", &EnemyAnimatorListener::OnAttackAnimation);
//   AnimationEvents::Register<Footsteps>("Step", &Footsteps::Step);         // void Step(float)
//
// Methods take nothing, a float (the event's float parameter), an int, a string, or the
// whole AnimationEvent. When an event fires, every component on the animator's object whose
// type registered that name is called, in component order: a registration for the
// component's exact type first, else the first registration for a base of it. Disabled
// components are called too. An event that reaches no component writes the error
// "AnimationEvent '<name>' on animation '<clip>' has no receiver! Are you missing a component?".
// A method that throws is reported on the console; the other receivers still run.
//
// The table is program-wide: the engine's reset keeps it. Registering a name again for the
// same type replaces the method.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "Platform/Engine/Animation/AnimationClip.h"
#include "Platform/Engine/Component.h"

namespace Engine {

class AnimationEvents {
 public:
  using Invoker = std::function<void(Component&, const AnimationEvent&)>;

  template <class T>
  static void Register(std::string name, void (T::*method)()) {
    Add<T>(std::move(name), [method](Component& c, const AnimationEvent&) { (static_cast<T&>(c).*method)(); });
  }
  template <class T>
  static void Register(std::string name, void (T::*method)(float)) {
    Add<T>(std::move(name),
           [method](Component& c, const AnimationEvent& e) { (static_cast<T&>(c).*method)(e.floatParameter); });
  }
  template <class T>
  static void Register(std::string name, void (T::*method)(std::int32_t)) {
    Add<T>(std::move(name),
           [method](Component& c, const AnimationEvent& e) { (static_cast<T&>(c).*method)(e.intParameter); });
  }
  template <class T>
  static void Register(std::string name, void (T::*method)(const std::string&)) {
    Add<T>(std::move(name),
           [method](Component& c, const AnimationEvent& e) { (static_cast<T&>(c).*method)(e.stringParameter); });
  }
  template <class T>
  static void Register(std::string name, void (T::*method)(const AnimationEvent&)) {
    Add<T>(std::move(name), [method](Component& c, const AnimationEvent& e) { (static_cast<T&>(c).*method)(e); });
  }
  // A receiver of any form.
  template <class T>
  static void Register(std::string name, std::function<void(T&, const AnimationEvent&)> receiver) {
    Add<T>(std::move(name), [receiver = std::move(receiver)](Component& c, const AnimationEvent& e) {
      receiver(static_cast<T&>(c), e);
    });
  }

  // Calls the receivers on `obj`; false (with the error line) when there were none.
  static bool Dispatch(GameObject& obj, const AnimationEvent& event);
  static bool IsRegistered(std::string_view name);

 private:
  using Match = Component* (*)(Component&);
  template <class T>
  static Component* Cast(Component& c) {
    return dynamic_cast<T*>(&c) ? &c : nullptr;
  }
  template <class T>
  static void Add(std::string name, Invoker invoker) {
    static_assert(std::is_base_of_v<Component, T>, "animation events call component methods");
    AddEntry(std::move(name), std::type_index(typeid(T)), &Cast<T>, std::move(invoker));
  }
  static void AddEntry(std::string name, std::type_index type, Match match, Invoker invoker);
};

}  // namespace Engine
