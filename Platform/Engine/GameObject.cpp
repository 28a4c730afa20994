#include "Platform/Engine/GameObject.h"

#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Scene.h"
#include "Platform/Engine/World.h"
#include "Platform/Runtime/Format.h"

namespace Engine {

GameObject::GameObject(Key, std::string name) : Object(std::move(name)) {}

GameObject& GameObject::Create(std::string name) { return World::Get().CreateGameObject(std::move(name)); }

Scene GameObject::GetScene() const { return Scene(sceneHandle_); }

void GameObject::SetLayer(std::int32_t layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogError(System::Format("A layer is a number from 0 to 31; {0} was given to '{1}'.", layer, GetName()));
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  activeSelf_ = active;
  World::Get().ActiveSelfChanged(*this);
}

void GameObject::Attach(const std::shared_ptr<Component>& component) { World::Get().Attach(*this, component); }

std::size_t GameObject::ComponentCount() const {
  std::size_t count = 0;
  for (const auto& c : components_) {
    if (!c->IsDestroyed()) ++count;
  }
  return count;
}

}  // namespace Engine
