#pragma once
// The input service: it owns the engine's UI event system for the whole run. A
// configurable slot of the core, bound to `Core::Input()`.
//
// Declared attributes (type registration, module "Velmarin.CoreServices"):
//   ServiceTypeKeyAttribute("servicesFacade/servicesConfig/inputServiceType", "Velmarin.Input.InputService");
//   ServiceInitializationConfigurationAttribute(true).

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/UI/EventSystem.h"

namespace Velmarin::Input {

class IInputService : public virtual ICoreService {
 public:
  ~IInputService() override = default;

  // The event system the service created; none when it made none or it was destroyed.
  virtual ::Engine::Ref<::Engine::UI::EventSystem> EventSystem() const = 0;
};

}  // namespace Velmarin::Input
