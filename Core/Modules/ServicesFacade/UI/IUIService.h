#pragma once
// The window module. A configurable slot of the core without implementation in this build,
// so `Core.UI` stays empty.
//
// Declared attributes (type registration):
//   ServiceTypeKeyAttribute("servicesFacade/servicesConfig/uiModuleType", "Velmarin.UI.UIService");
//   ServiceInitializationConfigurationAttribute(true).
//
// Only the members this build calls are declared: the window lookups of the activity service
// and the window wait objects, and the focused window of the core's back request.
// `GetWindow<T>()` is a non-virtual template over the virtual lookup by type descriptor,
// `FindWindow`.

#include <memory>
#include <string>

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/ServicesFacade/UI/IUIElement.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::UI {

class IUIService : public virtual ICoreService {
 public:
  ~IUIService() override = default;

  // The window of type T; null when there is none.
  template <class T>
  std::shared_ptr<T> GetWindow() {
    return std::dynamic_pointer_cast<T>(FindWindow(System::Type::Of<T>()));
  }
  virtual std::shared_ptr<IUIElement> GetWindow(const std::string& key) = 0;
  virtual std::shared_ptr<IUIElement> GetCurrentFocusedWindow() = 0;
  virtual void HideCurrentFocusedWindow() = 0;

 protected:
  virtual std::shared_ptr<IUIElement> FindWindow(const System::Type& windowType) = 0;
};

}  // namespace Velmarin::UI
