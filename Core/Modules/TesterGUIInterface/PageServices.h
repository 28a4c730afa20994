#pragma once
// The service a page's action works with, looked up when the action runs: none while the
// core starts or stops (a restart from the tool's "Core Reinit" included), so an action in
// that window takes the page's path for an absent service instead of reaching a service that
// is half started or already stopped.
//
//   if (const auto firebase = TesterGUI::ActionService<IFirebaseService>()) firebase->LogEvent("testEvent");
//
// Header only; the pages that use it link the core locator (core_servicesfacade).

#include <memory>

#include "Core/Modules/ServicesFacadeCore/Core/Core.h"

namespace Velmarin::TesterGUI {

template <class T>
std::shared_ptr<T> ActionService() {
  if (Core::IsInitializing() || Core::IsDeinitializing()) return nullptr;
  return Core::GetService<T>();
}

}  // namespace Velmarin::TesterGUI
