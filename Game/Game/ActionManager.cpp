/*
 * Totals or drops handlers by walking the hub's event list.
 */
#include "Game/Game/ActionManager.h"

std::size_t ActionManager::HandlerCount() {
  std::size_t count = 0;
  // The lambda is generic because events differ in argument types.
  ForEachEvent([&count](std::string_view, const auto& event) { count += event.Count(); });
  return count;
}

void ActionManager::RemoveAllHandlers() {
  ForEachEvent([](std::string_view, auto& event) { event.Clear(); });
}
