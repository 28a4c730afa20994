/*
 * Describes the provider selectors to the type registry in two stages: first the open generic
 * definitions, then their forms closed over four ad-result contracts. The second stage finds the
 * definitions by name, so the order cannot be swapped.
 */
#include "Core/Modules/Advertisements/Selectors/SelectorTypes.h"

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAppOpenAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"

namespace Velmarin::Advertisements::Selectors {

void RegisterSelectorTypes(System::TypeRegistrar& r) {
  r.Interface<ISelectorMarker>("Velmarin.Advertisements.ISelectorMarker");
  r.GenericInterface(SelectorContractName).Implements(System::Type::Of<ISelectorMarker>());
  // The descriptor is kept because both cross-promotion definitions name it as their base,
  // mirroring the C++ inheritance.
  const System::Type& firstReady =
      r.GenericClass(FirstReadySelectorName).Implements(System::Type::Of<ISelectorMarker>()).Descriptor();
  r.GenericClass(CrossPromoFirstSelectorName).Base(firstReady).Implements(System::Type::Of<ISelectorMarker>());
  r.GenericClass(CrossPromoLastSelectorName).Base(firstReady).Implements(System::Type::Of<ISelectorMarker>());

  // Each call closes the contract and three selectors over one result type.
  RegisterSelectorsFor<IRewardedAdResult>(r);
  RegisterSelectorsFor<IInterstitialAdResult>(r);
  RegisterSelectorsFor<IBannerAdResult>(r);
  RegisterSelectorsFor<IAppOpenAdResult>(r);
}

}  // namespace Velmarin::Advertisements::Selectors
