#pragma once
// The state of a provider or controller and its change notification.
//
// `StateChanged` is a settable callback property: listeners combine themselves into it with
// `Add` (and leave with `Remove`); overwriting it is `Clear()` then `Add`.

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdState.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements {

class IAdState : public virtual System::Object {
 public:
  ~IAdState() override = default;

  virtual AdState State() const = 0;
  // Called with the new state.
  virtual System::Event<AdState>& StateChanged() = 0;
};

}  // namespace Velmarin::Advertisements
