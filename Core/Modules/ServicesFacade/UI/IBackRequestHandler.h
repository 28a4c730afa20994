#pragma once
// A window that handles the back request itself (a dialog that closes, a screen that goes
// back a step). The core's `RequestBack` gives the request to the focused window when it is
// one of these, before the state machine or the window service see it.

#include "Platform/Runtime/Object.h"

namespace Velmarin::UI {

class IBackRequestHandler : public virtual System::Object {
 public:
  ~IBackRequestHandler() override = default;
  virtual void ProcessBackRequest() = 0;
};

}  // namespace Velmarin::UI
