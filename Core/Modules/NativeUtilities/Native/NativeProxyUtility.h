#pragma once
// A registry of the scene objects that stand for native (Java side) objects: each proxy is a
// component of one type on a child object of the kept-alive "NativeProxyParent", found again
// by its type and object name, so every caller asking for the same proxy gets the same one.
//
//   auto& receiver = Native::NativeProxyUtility::GetProxy<VibrationReceiver>("Vibration");
//
// - The parent is made on the first request and kept across scene loads.
// - `GetProxy<T>(name)` gives the registered proxy, or makes the object `name` under the
//   parent with a T on it (a proxy whose object was destroyed is made again).
// - `FindProxy<T>(name)` gives the registered one or null; `RemoveProxy<T>(name)` destroys
//   it (at the end of the frame) and forgets it.
// Main thread only, as the engine's objects are.

#include <map>
#include <string>
#include <string_view>
#include <typeindex>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"

namespace Velmarin::Native {

class NativeProxyUtility {
 public:
  NativeProxyUtility() = delete;

  static constexpr std::string_view NativeProxyParentName = "NativeProxyParent";

  template <class T>
  static T& GetProxy(const std::string& name) {
    if (T* found = FindProxy<T>(name)) return *found;
    ::Engine::GameObject& object = ::Engine::GameObject::Create(name);
    object.GetTransform().SetParent(&Parent().GetTransform(), false);
    T& proxy = object.AddComponent<T>();
    Proxies()[std::type_index(typeid(T))].insert_or_assign(name, ::Engine::Ref<::Engine::Component>(proxy));
    return proxy;
  }

  template <class T>
  static T* FindProxy(const std::string& name) {
    return dynamic_cast<T*>(Find(std::type_index(typeid(T)), name));
  }

  template <class T>
  static bool RemoveProxy(const std::string& name) {
    return Remove(std::type_index(typeid(T)), name);
  }

  // The parent of the proxies; null before the first proxy or once destroyed.
  static ::Engine::GameObject* NativeProxyParent();

 private:
  using ProxyMap = std::map<std::type_index, std::map<std::string, ::Engine::Ref<::Engine::Component>, std::less<>>>;
  static ::Engine::GameObject& Parent();
  static ProxyMap& Proxies();
  static ::Engine::Component* Find(std::type_index type, const std::string& name);
  static bool Remove(std::type_index type, const std::string& name);
};

}  // namespace Velmarin::Native
