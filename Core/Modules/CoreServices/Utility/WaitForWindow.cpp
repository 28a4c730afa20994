#include "Core/Modules/CoreServices/Utility/WaitForWindow.h"

#include <utility>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/UI/IUIService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"

namespace Velmarin::UI {

namespace {

std::shared_ptr<IUIElement> WindowByKey(const std::string& key) {
  const auto ui = Core::UI();
  auto window = ui ? ui->GetWindow(key) : nullptr;
  if (!window) Log::WarningFormat("No window '{0}' to wait for.", key);
  return window;
}

}  // namespace

WaitForWindowShow::WaitForWindowShow(std::shared_ptr<IUIElement> window) : window_(std::move(window)) {
  if (window_) window_->Show();
}
WaitForWindowShow::WaitForWindowShow(const std::string& windowKey) : WaitForWindowShow(WindowByKey(windowKey)) {}
bool WaitForWindowShow::KeepWaiting() const { return KeepWaitingFor(window_); }
bool WaitForWindowShow::KeepWaitingFor(const std::shared_ptr<IUIElement>& window) {
  return window && !window->IsVisible() && (window->IsShowing() || window->IsRegisteredInShowQueue());
}

WaitForWindowHide::WaitForWindowHide(std::shared_ptr<IUIElement> window) : window_(std::move(window)) {
  if (window_) window_->Hide();
}
WaitForWindowHide::WaitForWindowHide(const std::string& windowKey) : WaitForWindowHide(WindowByKey(windowKey)) {}
bool WaitForWindowHide::KeepWaiting() const { return KeepWaitingFor(window_); }
bool WaitForWindowHide::KeepWaitingFor(const std::shared_ptr<IUIElement>& window) {
  return window && !window->IsHidden() && (window->IsHiding() || window->IsRegisteredInHideQueue());
}

}  // namespace Velmarin::UI
