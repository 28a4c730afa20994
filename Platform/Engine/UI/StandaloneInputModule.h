#pragma once
// The input module of an event system: the names of the input buttons and axes that drive
// keyboard and controller navigation, and how fast held navigation repeats. The pointer
// itself is routed by the EventSystem (see there); this component carries the module's
// settings beside it, as content expects to find them on the "Event System" object.

#include <string>

#include "Platform/Engine/Behaviour.h"

namespace Engine::UI {

class StandaloneInputModule final : public Behaviour {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  // Navigation events per second while an axis is held, after `repeatDelay` seconds.
  float inputActionsPerSecond = 10.0f;
  float repeatDelay = 0.5f;
};

}  // namespace Engine::UI
