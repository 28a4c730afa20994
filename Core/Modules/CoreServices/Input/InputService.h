#pragma once
// The default input service (slot "inputServiceType"): at start, when "inputConfig" says
// `createEventSystem` (the default), it creates the kept-alive scene object "Event System"
// with the engine's UI event system and its standalone input module, so the canvases get
// pointer events for the whole run. The stop destroys that object when it still exists.

#include "Core/Modules/CoreServices/Input/InputConfig.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Input/IInputService.h"

namespace Velmarin::Input {

class InputService : public CoreService, public virtual IInputService {
 public:
  static constexpr const char* EventSystemObjectName = "Event System";

  InputService() = default;
  ~InputService() override = default;

  ::Engine::Ref<::Engine::UI::EventSystem> EventSystem() const override { return eventSystem_; }

 protected:
  void Initialize() override;
  void Deinitialize() override;

 private:
  ::Engine::Ref<::Engine::UI::EventSystem> eventSystem_;
};

}  // namespace Velmarin::Input
