#pragma once
// Raised on the advertisements event bus when a fullscreen ad starts showing.

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/IAdEvent.h"

namespace Velmarin::Advertisements {

class FullscreenAdShownEvent : public virtual IAdEvent {
 public:
  FullscreenAdShownEvent() = default;
  ~FullscreenAdShownEvent() override = default;
};

}  // namespace Velmarin::Advertisements
