/*
 * Constructing a wait starts the window's show or hide; a static check then decides whether that
 * change is still in progress. A null window makes the wait end at once.
 */
#include "Core/Modules/CoreServices/Utility/WaitForWindow.h"

#include <utility>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/UI/IUIService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"

namespace Velmarin::UI {

std::shared_ptr<IUIElement> WaitForWindowChange::WindowByKey(const std::string& windowKey) {
  const auto ui = Core::UI();
  auto window = ui ? ui->GetWindow(windowKey) : nullptr;
  if (!window) Log::WarningFormat("No window '{0}' to wait for.", windowKey);
  return window;
}

WaitForWindowChange::WaitForWindowChange(std::shared_ptr<IUIElement> window, Change change)
    : window_(std::move(window)), change_(change) {
  if (!window_) return;
  if (change_ == Change::Show) {
    window_->Show();
  } else {
    window_->Hide();
  }
}

// Takes its own arguments so that a wait can outlive the object that made it. A change that is
// neither running nor queued ends the wait even if the window never reached the wanted state.
bool WaitForWindowChange::KeepWaitingFor(const std::shared_ptr<IUIElement>& window, Change change) {
  if (!window) return false;
  if (change == Change::Show) return !window->IsVisible() && (window->IsShowing() || window->IsRegisteredInShowQueue());
  return !window->IsHidden() && (window->IsHiding() || window->IsRegisteredInHideQueue());
}

}  // namespace Velmarin::UI
