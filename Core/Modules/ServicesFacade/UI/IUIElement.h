#pragma once
// A window (or other element) of the window module, as far as this build uses it.

#include <functional>

#include "Platform/Runtime/Object.h"

namespace Velmarin::UI {

class IUIElement : public virtual System::Object {
 public:
  using Callback = std::function<void()>;

  ~IUIElement() override = default;

  virtual bool IsVisible() const = 0;
  virtual bool IsHidden() const = 0;
  virtual bool IsShowing() const = 0;
  virtual bool IsHiding() const = 0;
  virtual bool IsRegisteredInShowQueue() const = 0;
  virtual bool IsRegisteredInHideQueue() const = 0;
  virtual void Show() = 0;
  virtual void Show(Callback success, Callback failure) = 0;
  virtual void ShowWithoutTransition(Callback success, Callback failure) = 0;
  virtual void Hide() = 0;
  virtual void Hide(Callback success, Callback failure) = 0;
  virtual void HideWithoutTransition(Callback success, Callback failure) = 0;
};

}  // namespace Velmarin::UI
