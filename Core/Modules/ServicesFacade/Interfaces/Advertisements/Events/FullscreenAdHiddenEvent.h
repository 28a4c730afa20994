#pragma once
// Raised on the advertisements event bus when a fullscreen ad was hidden.

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/IAdEvent.h"

namespace Velmarin::Advertisements {

class FullscreenAdHiddenEvent : public virtual IAdEvent {
 public:
  FullscreenAdHiddenEvent() = default;
  ~FullscreenAdHiddenEvent() override = default;
};

}  // namespace Velmarin::Advertisements
