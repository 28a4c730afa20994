#pragma once
// The type registration of the provider selectors, part of the advertisements module's
// RegisterTypes: the selector contracts (ISelectorMarker, the definition
// "Velmarin.Advertisements.ISelector`1"), the selectors' generic definitions and their
// forms closed over the ad-result contracts, which is how configuration names a selector
// ("Velmarin.Advertisements.Selectors.FirstReadySelector`1") and the advertisements service
// closes it over a unit's result contract.
//
// `RegisterSelectorTypes` closes the selectors over the result contracts of the shared
// contracts library (rewarded, interstitial, banner, app-open); a module that brings another
// result contract closes them over it with `RegisterSelectorsFor<TResult>(r)`, after
// `RegisterSelectorTypes` ran in the advertisements module.

#include <string_view>

#include "Core/Modules/Advertisements/Selectors/CrossPromoFirstSelector.h"
#include "Core/Modules/Advertisements/Selectors/CrossPromoLastSelector.h"
#include "Core/Modules/Advertisements/Selectors/FirstReadySelector.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ISelector.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ISelectorMarker.h"
#include "Platform/Runtime/Type.h"
#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Advertisements::Selectors {

// The module the selector definitions are registered in.
inline constexpr std::string_view SelectorsModuleName = "Velmarin.Advertisements";
inline constexpr std::string_view SelectorContractName = "Velmarin.Advertisements.ISelector`1";
inline constexpr std::string_view FirstReadySelectorName = "Velmarin.Advertisements.Selectors.FirstReadySelector`1";
inline constexpr std::string_view CrossPromoFirstSelectorName = "Velmarin.Advertisements.Selectors.CrossPromoFirstSelector`1";
inline constexpr std::string_view CrossPromoLastSelectorName = "Velmarin.Advertisements.Selectors.CrossPromoLastSelector`1";

void RegisterSelectorTypes(System::TypeRegistrar& r);

// The selector contract and the three selectors closed over TResult.
template <class TResult>
void RegisterSelectorsFor(System::TypeRegistrar& r) {
  const System::Type& contract = System::Type::GenericDefinition(SelectorContractName, SelectorsModuleName);
  const System::Type& firstReady = System::Type::GenericDefinition(FirstReadySelectorName, SelectorsModuleName);
  const System::Type& crossPromoFirst = System::Type::GenericDefinition(CrossPromoFirstSelectorName, SelectorsModuleName);
  const System::Type& crossPromoLast = System::Type::GenericDefinition(CrossPromoLastSelectorName, SelectorsModuleName);
  r.Constructed<ISelector<TResult>>(contract).template Extends<ISelectorMarker>();
  r.Constructed<FirstReadySelector<TResult>>(firstReady).template Implements<ISelector<TResult>>();
  r.Constructed<CrossPromoFirstSelector<TResult>>(crossPromoFirst).template Base<FirstReadySelector<TResult>>();
  r.Constructed<CrossPromoLastSelector<TResult>>(crossPromoLast).template Base<FirstReadySelector<TResult>>();
}

}  // namespace Velmarin::Advertisements::Selectors
