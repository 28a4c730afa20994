#pragma once
// The UI service's predefined activity window, shown while the activity is entered
// (`IUIService::GetWindow<IActivityWindow>()`). A window kind of the window module, which
// has no implementation in this build.

#include "Core/Modules/ServicesFacade/UI/IUIElement.h"

namespace Velmarin::UI {

class IActivityWindow : public virtual IUIElement {
 public:
  ~IActivityWindow() override = default;
};

}  // namespace Velmarin::UI
