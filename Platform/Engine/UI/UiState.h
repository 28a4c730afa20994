#pragma once
// Internal: the canvases and event systems that are enabled, in enable order. Emptied by
// the engine's reset (through the frame steps).

#include <vector>

namespace Engine::UI {
class Canvas;
class EventSystem;
}  // namespace Engine::UI

namespace Engine::UI::Detail {

struct UiState {
  std::vector<Canvas*> canvases;
  std::vector<EventSystem*> eventSystems;
};

// The live state (after the reset check; the UI step registered).
UiState& Ui();

}  // namespace Engine::UI::Detail
