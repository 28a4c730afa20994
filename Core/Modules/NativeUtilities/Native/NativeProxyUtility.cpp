/*
 * Looks up proxy components by type and name in a static map, and creates on demand the persistent
 * game object they belong under. These objects can be destroyed elsewhere, so a lookup checks the
 * stored reference and drops a dead one.
 */
#include "Core/Modules/NativeUtilities/Native/NativeProxyUtility.h"

#include "Platform/Engine/Object.h"

namespace Velmarin::Native {

namespace {

::Engine::Ref<::Engine::GameObject>& ParentRef() {
  static ::Engine::Ref<::Engine::GameObject> parent;
  return parent;
}

}  // namespace

::Engine::GameObject* NativeProxyUtility::NativeProxyParent() { return ParentRef().Get(); }

::Engine::GameObject& NativeProxyUtility::Parent() {
  if (::Engine::GameObject* parent = ParentRef().Get()) return *parent;
  // A new parent: the proxies of an earlier one went with it.
  Proxies().clear();
  ::Engine::GameObject& parent = ::Engine::GameObject::Create(std::string(NativeProxyParentName));
  ::Engine::Object::DontDestroyOnLoad(parent);
  ParentRef() = parent;
  return parent;
}

NativeProxyUtility::ProxyMap& NativeProxyUtility::Proxies() {
  static ProxyMap proxies;
  return proxies;
}

::Engine::Component* NativeProxyUtility::Find(std::type_index type, const std::string& name) {
  // With the parent gone its proxies are gone too; the stale entries stay until Parent() clears
  // them.
  if (!ParentRef()) return nullptr;
  const auto byType = Proxies().find(type);
  if (byType == Proxies().end()) return nullptr;
  const auto byName = byType->second.find(name);
  if (byName == byType->second.end()) return nullptr;
  if (::Engine::Component* proxy = byName->second.Get()) return proxy;
  byType->second.erase(byName);
  return nullptr;
}

bool NativeProxyUtility::Remove(std::type_index type, const std::string& name) {
  ::Engine::Component* proxy = Find(type, name);
  if (!proxy) return false;
  ::Engine::Object::Destroy(proxy->GetGameObject());
  // Find() succeeded, so the type's inner map exists and operator[] adds nothing. The whole game
  // object is destroyed, not just the component.
  Proxies()[type].erase(name);
  return true;
}

}  // namespace Velmarin::Native
