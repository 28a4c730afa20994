/*
 * Registers the settings classes, the generic definitions of the selector and its importer, and
 * then both closed over four result contracts. The definitions must come first, because
 * RegisterQvsdkSelectorFor refers to them by name and module.
 */
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorTypes.h"

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAppOpenAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ISelectorMarker.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelector.h"

namespace Velmarin::Advertisements::Selectors {

void RegisterQvsdkSelectorTypes(System::TypeRegistrar& r) {
  r.Class<QvsdkSelectorAdUnitConfig>("Velmarin.Advertisements.Selectors.QvsdkSelectorAdUnitConfig");
  r.Class<QvsdkSelectorConfigNode>("Velmarin.Advertisements.Selectors.QvsdkSelectorConfigNode").Base<Config::ConfigNode>();
  r.GenericClass(QvsdkSelectorName).Implements(System::Type::Of<ISelectorMarker>());
  r.GenericClass(QvsdkImporterName);
  RegisterQvsdkSelectorFor<IRewardedAdResult>(r);
  RegisterQvsdkSelectorFor<IInterstitialAdResult>(r);
  RegisterQvsdkSelectorFor<IBannerAdResult>(r);
  // The configuration node has no field for this format, so its selector runs on default settings
  // and imports no remote values.
  RegisterQvsdkSelectorFor<IAppOpenAdResult>(r);
}

}  // namespace Velmarin::Advertisements::Selectors
