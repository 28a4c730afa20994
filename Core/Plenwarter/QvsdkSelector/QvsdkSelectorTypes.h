#pragma once
// The type registration of the module "Velmarin.QvsdkSelector": the default provider
// selector ("Velmarin.Advertisements.Selectors.QvsdkSelector`1", the default `selectorType`
// of the ad units) closed over the ad-result contracts, its remote-settings importer, and its
// configuration node "QvsdkSelectorConfigNode" with the per-format settings.
//
// Program wiring: ProgramModules(): {Advertisements::Selectors::QvsdkModuleName,
// &Advertisements::Selectors::RegisterQvsdkSelectorTypes} after the advertisements module
// (the selector contracts are registered there). A later module that brings another result
// contract closes the selector over it with `RegisterQvsdkSelectorFor<TResult>(r)` (the
// selector then runs with default settings and imports nothing for that format).

#include <string_view>

#include "Core/Plenwarter/QvsdkSelector/QvsdkSelector.h"
#include "Platform/Runtime/Type.h"
#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Advertisements::Selectors {

inline constexpr std::string_view QvsdkModuleName = "Velmarin.QvsdkSelector";
inline constexpr std::string_view QvsdkSelectorName = "Velmarin.Advertisements.Selectors.QvsdkSelector`1";
inline constexpr std::string_view QvsdkImporterName =
    "Velmarin.Advertisements.Selectors.QvsdkFirebaseConfigurationImporter`1";

void RegisterQvsdkSelectorTypes(System::TypeRegistrar& r);

// The selector and its importer closed over TResult (after RegisterQvsdkSelectorTypes ran).
template <class TResult>
void RegisterQvsdkSelectorFor(System::TypeRegistrar& r) {
  r.Constructed<QvsdkSelector<TResult>>(System::Type::GenericDefinition(QvsdkSelectorName, QvsdkModuleName))
      .template Implements<ISelector<TResult>>();
  r.Constructed<QvsdkFirebaseConfigurationImporter<TResult>>(System::Type::GenericDefinition(QvsdkImporterName, QvsdkModuleName));
}

}  // namespace Velmarin::Advertisements::Selectors
