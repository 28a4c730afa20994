#pragma once
// A consent view: a pluggable class that asks the user for one or more kinds of consent. The
// consent service names its views in the node "consent", makes a new instance (with the
// constructor without arguments) for every request and drops it afterwards.
//
// - `SupportedConsentTypes()`: the kinds of consent the view can ask for.
// - `Show()`: asks the user; completes (on the main thread) with what the view collected.
// - `ShowLegalConsentManagement()`: opens the view's screen for managing legal consents.

#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentType.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentViewResult.h"
#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace Velmarin::Privacy {

class IConsentView : public virtual System::Object {
 public:
  ~IConsentView() override = default;

  virtual ConsentType SupportedConsentTypes() const = 0;
  virtual System::Threading::Tasks::Task<ConsentViewResult> Show() = 0;
  virtual System::Threading::Tasks::Task<ConsentViewResult> ShowLegalConsentManagement() = 0;
};

}  // namespace Velmarin::Privacy
