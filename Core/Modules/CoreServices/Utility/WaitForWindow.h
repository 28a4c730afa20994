#pragma once
// Waits of frame routines for a window of the UI service. Making one calls the window's
// `Show()` (or `Hide()`); the wait then lasts while the window is not yet visible (hidden)
// and its show (hide) is under way: showing or queued to show (hiding or queued to hide).
// A window given by key is looked up through `Core::UI()`; without a UI service or such a
// window there is nothing to wait for.
//
//   co_await WaitForWindowShow("shop").Wait();

#include <memory>
#include <string>

#include "Core/Modules/ServicesFacade/UI/IUIElement.h"
#include "Platform/Engine/YieldInstructions.h"

namespace Velmarin::UI {

class WaitForWindowShow {
 public:
  explicit WaitForWindowShow(std::shared_ptr<IUIElement> window);
  explicit WaitForWindowShow(const std::string& windowKey);

  bool KeepWaiting() const;
  ::Engine::WaitWhile Wait() const {
    return ::Engine::WaitWhile{[window = window_] { return KeepWaitingFor(window); }};
  }
  const std::shared_ptr<IUIElement>& Window() const { return window_; }

 private:
  static bool KeepWaitingFor(const std::shared_ptr<IUIElement>& window);
  std::shared_ptr<IUIElement> window_;
};

class WaitForWindowHide {
 public:
  explicit WaitForWindowHide(std::shared_ptr<IUIElement> window);
  explicit WaitForWindowHide(const std::string& windowKey);

  bool KeepWaiting() const;
  ::Engine::WaitWhile Wait() const {
    return ::Engine::WaitWhile{[window = window_] { return KeepWaitingFor(window); }};
  }
  const std::shared_ptr<IUIElement>& Window() const { return window_; }

 private:
  static bool KeepWaitingFor(const std::shared_ptr<IUIElement>& window);
  std::shared_ptr<IUIElement> window_;
};

}  // namespace Velmarin::UI
