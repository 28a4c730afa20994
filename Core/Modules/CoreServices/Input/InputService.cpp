/*
 * Creates the UI event system object at start and destroys it at stop. The two steps share only
 * the component handle, from which the stop finds its way back to the object.
 */
#include "Core/Modules/CoreServices/Input/InputService.h"

#include <memory>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/UI/StandaloneInputModule.h"

namespace Velmarin::Input {

void InputService::Initialize() {
  std::shared_ptr<InputConfig> config;
  if (const auto& loaded = Core::Config())
    config = loaded->GetDeserializedPropertyTree<InputConfig>(InputConfig::ConfigKey);
  if (!config) {
    Log::Warning("Input service started without a loaded configuration. Using the defaults of 'inputConfig'.");
    config = std::make_shared<InputConfig>();
  }
  // Leaving here keeps the handle empty, so the stop finds nothing to destroy.
  if (!config->createEventSystem) return;
  ::Engine::GameObject& object = ::Engine::GameObject::Create(EventSystemObjectName);
  ::Engine::Object::DontDestroyOnLoad(object);
  eventSystem_ = object.AddComponent<::Engine::UI::EventSystem>();
  object.AddComponent<::Engine::UI::StandaloneInputModule>();
}

void InputService::Deinitialize() {
  // Destroying the owning object, not just this component, also removes the input module added
  // beside it.
  if (::Engine::UI::EventSystem* eventSystem = eventSystem_.Get()) {
    ::Engine::Object::Destroy(eventSystem->GetGameObject());
  }
  eventSystem_ = {};
}

}  // namespace Velmarin::Input
