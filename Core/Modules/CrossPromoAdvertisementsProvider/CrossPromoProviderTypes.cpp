/*
 * Describes the cross-promotion providers, and the More Games unit built on them, to the runtime's
 * type registry. `RegisterProviderTypes` first closes the ads layer's generic types over the More
 * Games result, then registers the provider base for four result contracts, the concrete providers
 * on top of it, and finally the unit's controller. `RegisterProviderInterfaceTypes` is a separate
 * entry point that adds only the unit's tester, under the advertisements interface module.
 */
#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviderTypes.h"

#include "Core/Modules/Advertisements/AdvertisementsTypes.h"
#include "Core/Modules/Advertisements/Selectors/SelectorTypes.h"
#include "Core/Modules/Advertisements/TesterGUI/TesterGUIAdUnitTester.h"
#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviders.h"
#include "Core/Modules/CrossPromoAdvertisementsProvider/MoreGames/MoreGamesController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdUnitNameAttribute.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorTypes.h"

namespace Velmarin::CrossPromo {

namespace {

// Names the generic definition; the suffix `1 is the runtime notation for one type parameter. The
// definition and its constructed forms share this constant so that both refer to the same name.
constexpr std::string_view ProviderBaseName = "Velmarin.CrossPromo.CrossPromoProviderBase`1";

// Registers the provider base closed over one result contract. It is abstract because `Unit` and
// `CreateResult` are left to the concrete providers. The base and interfaces listed here repeat
// the C++ inheritance of `CrossPromoProviderBase` by hand, so a change there has to be made here
// as well.
template <class TResult>
void RegisterProviderBaseFor(System::TypeRegistrar& r) {
  r.Constructed<CrossPromoProviderBase<TResult>>(System::Type::GenericDefinition(ProviderBaseName, ProvidersModuleName))
      .Abstract()
      .template Base<Advertisements::StateEventBase>()
      .template Implements<Advertisements::IAdUnitProvider<TResult>, Advertisements::ICrossPromoProvider>();
}

}  // namespace

void RegisterProviderTypes(System::TypeRegistrar& r) {
  using namespace Velmarin::Advertisements;
  // ---- The More Games unit's result and the ads layer's types closed over it
  r.Interface<IMoreGamesAdResult>("Velmarin.CrossPromo.IMoreGamesAdResult")
      .Extends<IAdResult>()
      .With<AdUnitNameAttribute>("CrossPromoMoreGames");
  r.Class<MoreGamesResult>("Velmarin.CrossPromo.MoreGamesResult").Base<AdResultBase>().Implements<IMoreGamesAdResult>();
  // These four calls take only the More Games result, the one result contract this module
  // registers itself; the rewarded, interstitial and banner contracts are used below without being
  // registered here.
  RegisterContractsFor<IMoreGamesAdResult>(r);
  RegisterControllersFor<IMoreGamesAdResult>(r);
  Selectors::RegisterSelectorsFor<IMoreGamesAdResult>(r);
  Selectors::RegisterQvsdkSelectorFor<IMoreGamesAdResult>(r);
  // ---- The providers
  r.GenericClass(ProviderBaseName).Abstract();
  // One closed base for each concrete provider below. A provider for a further format needs its
  // result contract added here as well as its own class entry.
  RegisterProviderBaseFor<IRewardedAdResult>(r);
  RegisterProviderBaseFor<IInterstitialAdResult>(r);
  RegisterProviderBaseFor<IBannerAdResult>(r);
  RegisterProviderBaseFor<IMoreGamesAdResult>(r);
  r.Class<CrossPromoRewardedProvider>("Velmarin.CrossPromo.CrossPromoRewardedProvider")
      .Base<CrossPromoProviderBase<IRewardedAdResult>>();
  r.Class<CrossPromoInterstitialProvider>("Velmarin.CrossPromo.CrossPromoInterstitialProvider")
      .Base<CrossPromoProviderBase<IInterstitialAdResult>>();
  // The only provider here with extra interfaces: a banner can also be hidden and destroyed
  // through its provider.
  r.Class<CrossPromoBannerProvider>("Velmarin.CrossPromo.CrossPromoBannerProvider")
      .Base<CrossPromoProviderBase<IBannerAdResult>>()
      .Implements<IHideableAdProvider, IDestroyableAdProvider>();
  r.Class<CrossPromoMoreGamesProvider>("Velmarin.CrossPromo.CrossPromoMoreGamesProvider")
      .Base<CrossPromoProviderBase<IMoreGamesAdResult>>();
  // ---- The More Games unit's controller
  r.Interface<Advertisements::MoreGames::ICrossPromoMoreGamesController>("Velmarin.Advertisements.MoreGames.ICrossPromoMoreGamesController")
      .Extends<Advertisements::IAdUnitController<IMoreGamesAdResult>>();
  // Besides being the unit's controller, it is listed as a handler of the full-screen shown and
  // hidden events.
  r.Class<Advertisements::MoreGames::MoreGamesController>("Velmarin.Advertisements.MoreGames.MoreGamesController")
      .Base<AdUnitController<IMoreGamesAdResult>>()
      .Implements<Advertisements::MoreGames::ICrossPromoMoreGamesController, IAdEventHandler<FullscreenAdShownEvent>,
                  IAdEventHandler<FullscreenAdHiddenEvent>>();
}

void RegisterProviderInterfaceTypes(System::TypeRegistrar& r) {
  Advertisements::TesterGUI::RegisterAdUnitTester<IMoreGamesAdResult>(r, Advertisements::InterfaceModuleName);
}

}  // namespace Velmarin::CrossPromo
