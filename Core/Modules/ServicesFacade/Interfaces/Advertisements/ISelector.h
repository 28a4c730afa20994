#pragma once
// The provider selector of an ad unit: chooses which of the controller's providers serves
// the next show, and learns from the results of the shows.

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ISelectorMarker.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Threading/CancellationToken.h"

namespace Velmarin::Advertisements {

template <class TResult>
class ISelector : public virtual ISelectorMarker {
 public:
  using Provider = std::shared_ptr<IAdUnitProvider<TResult>>;

  ~ISelector() override = default;

  // Chooses a provider of `providers` (the controller's list, in its order, not to be
  // changed) for the placement; completes with the provider, or null for none. `immediate`
  // asks for a choice from what is ready now (the caller is about to show); cancelling
  // `cancellationToken` ends the waits of the selection. Arguments are taken by value: the
  // selection outlives the caller's frame.
  virtual System::Threading::Tasks::Task<Provider> SelectProvider(std::vector<Provider> providers,
                                                                 std::string placement, bool immediate,
                                                                 System::Threading::CancellationToken cancellationToken) = 0;
  // The controller reports the result of a show (also a failed one), after it stamped the
  // result's provider type.
  virtual void OnFinished(std::shared_ptr<TResult> result) = 0;
};

}  // namespace Velmarin::Advertisements
