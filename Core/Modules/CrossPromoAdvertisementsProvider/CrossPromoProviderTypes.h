#pragma once
// The type registration of the module "Velmarin.CrossPromo.AdvertisementsProvider": the
// cross-promotion providers of the ads layer (found by the ad-unit controllers through their
// provider contracts), and the More Games unit: its result contract with the ads layer's
// contracts, controllers and selectors closed over it, its result and its controller (which
// the advertisements service creates with the other units).
//
// Program wiring: ProgramModules(): {CrossPromo::ProvidersModuleName,
// &CrossPromo::RegisterProviderTypes} after the advertisements, default-selector and
// cross-promotion modules; {CrossPromo::ProvidersInterfaceModuleName,
// &CrossPromo::RegisterProviderInterfaceTypes} after the Tester GUI's contracts and the ads
// layer's page (the More Games unit's section on the "Advertisements Tester" page).

#include <string_view>

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::CrossPromo {

inline constexpr std::string_view ProvidersModuleName = "Velmarin.CrossPromo.AdvertisementsProvider";

inline constexpr std::string_view ProvidersInterfaceModuleName = "Velmarin.CrossPromo.AdvertisementsProvider.Interface";

void RegisterProviderTypes(System::TypeRegistrar& r);
void RegisterProviderInterfaceTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::CrossPromo
