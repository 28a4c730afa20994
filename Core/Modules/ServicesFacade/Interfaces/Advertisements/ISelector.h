#pragma once
// The provider selector of an ad unit: chooses which of the controller's providers serves
// the next show, and learns from the results of the shows.

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ISelectorMarker.h"
#include "Core/Modules/ServicesFacade/Interfaces/TaskCallback.h"

namespace Velmarin::Advertisements {

template <class TResult>
class ISelector : public virtual ISelectorMarker {
 public:
  using Provider = std::shared_ptr<IAdUnitProvider<TResult>>;

  ~ISelector() override = default;

  // Chooses a provider of `providers` (the controller's list) for the placement; the
  // completion receives the provider, or null for none. `immediate` asks for a choice
  // without waiting; a stop request on `cancellationToken` ends the wait.
  // TODO(Task<T>): becomes `Task<Provider> SelectProvider(providers, placement, immediate,
  // cancellationToken)` with the task idiom's cancellation token.
  virtual void SelectProvider(std::vector<Provider> providers, const std::string& placement, bool immediate,
                              std::stop_token cancellationToken, TaskCallback<Provider> completion) = 0;
  // The controller reports the result of a show.
  virtual void OnFinished(std::shared_ptr<TResult> result) = 0;
};

}  // namespace Velmarin::Advertisements
