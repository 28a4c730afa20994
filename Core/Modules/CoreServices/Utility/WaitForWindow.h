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
#include <utility>

#include "Core/Modules/ServicesFacade/UI/IUIElement.h"
#include "Platform/Engine/YieldInstructions.h"

namespace Velmarin::UI {

// What both waits share: the window, and the wait while its change is under way.
class WaitForWindowChange {
 public:
  bool KeepWaiting() const { return KeepWaitingFor(window_, change_); }
  ::Engine::WaitWhile Wait() const {
    return ::Engine::WaitWhile{[window = window_, change = change_] { return KeepWaitingFor(window, change); }};
  }
  const std::shared_ptr<IUIElement>& Window() const { return window_; }

 protected:
  enum class Change { Show, Hide };
  // Starts the change on the window (none: nothing to wait for).
  WaitForWindowChange(std::shared_ptr<IUIElement> window, Change change);
  // The UI service's window of that key; none, with a warning, when there is no such window.
  static std::shared_ptr<IUIElement> WindowByKey(const std::string& windowKey);

 private:
  static bool KeepWaitingFor(const std::shared_ptr<IUIElement>& window, Change change);
  std::shared_ptr<IUIElement> window_;
  Change change_;
};

class WaitForWindowShow : public WaitForWindowChange {
 public:
  explicit WaitForWindowShow(std::shared_ptr<IUIElement> window)
      : WaitForWindowChange(std::move(window), Change::Show) {}
  explicit WaitForWindowShow(const std::string& windowKey) : WaitForWindowShow(WindowByKey(windowKey)) {}
};

class WaitForWindowHide : public WaitForWindowChange {
 public:
  explicit WaitForWindowHide(std::shared_ptr<IUIElement> window)
      : WaitForWindowChange(std::move(window), Change::Hide) {}
  explicit WaitForWindowHide(const std::string& windowKey) : WaitForWindowHide(WindowByKey(windowKey)) {}
};

}  // namespace Velmarin::UI
