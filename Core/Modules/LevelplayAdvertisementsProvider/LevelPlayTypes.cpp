/*
 * Tells the type registrar which classes the mediation module offers, which bases they derive from
 * and which contracts they implement. Configuration and result types come first, then the generic
 * provider base, its three constructed forms and the concrete providers that name those forms as
 * their bases. The Tester GUI page has its own entry point, so it can be registered apart from the
 * rest.
 */
#include "Core/Modules/LevelplayAdvertisementsProvider/LevelPlayTypes.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/TesterGUI/LevelPlayFoldout.h"

#include "Core/Modules/LevelplayAdvertisementsProvider/Config/LevelPlayAdapterVersionInfo.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/Config/LevelPlayConfigNode.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayBannerProvider.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayInterstitialProvider.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayResults.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/Providers/LevelPlayRewardedProvider.h"

namespace Velmarin::Advertisements::LevelPlay {

namespace {

// The suffix `1 is the runtime's notation for a generic type with one type parameter, here the
// result interface.
constexpr std::string_view ProviderBaseName = "Velmarin.Advertisements.LevelPlay.LevelPlayProviderBase`1";

// Registers one closed form of the generic provider base, tied to its open definition by
// ProviderBaseName and ModuleName. TResult also selects the IAdUnitProvider contract, so a
// rewarded base implements IAdUnitProvider<IRewardedAdResult>.
template <class TResult>
void RegisterProviderBaseFor(System::TypeRegistrar& r) {
  // What Constructed returns depends on TResult, so the chained member templates need the template
  // keyword to parse.
  r.Constructed<LevelPlayProviderBase<TResult>>(System::Type::GenericDefinition(ProviderBaseName, ModuleName))
      .Abstract()
      .template Base<StateEventBase>()
      .template Implements<IAdUnitProvider<TResult>>();
}

}  // namespace

void RegisterTypes(System::TypeRegistrar& r) {
  // ---- Configuration
  r.Class<AdapterUseChoice>("Velmarin.Advertisements.LevelPlay.AdapterUseChoice");
  r.Class<DynamicSegment>("Velmarin.Advertisements.LevelPlay.DynamicSegment");
  r.Class<LevelPlayConfigNode>("Velmarin.Advertisements.LevelPlay.LevelPlayConfigNode").Base<Config::ConfigNode>();
  r.Class<LevelPlayAdapterVersionInfo>("Velmarin.Advertisements.LevelPlay.LevelPlayAdapterVersionInfo");
  // ---- Results
  r.Class<LevelPlayRewardedAdResult>("Velmarin.Advertisements.LevelPlay.LevelPlayRewardedAdResult").Base<RewardedAdResult>();
  r.Class<LevelPlayInterstitialAdResult>("Velmarin.Advertisements.LevelPlay.LevelPlayInterstitialAdResult")
      .Base<InterstitialAdResult>();
  // ---- Providers
  r.GenericClass(ProviderBaseName).Abstract();
  // One call for each result interface that a concrete provider below uses in its Base. A provider
  // with a new result type needs its own call here.
  RegisterProviderBaseFor<IRewardedAdResult>(r);
  RegisterProviderBaseFor<IInterstitialAdResult>(r);
  RegisterProviderBaseFor<IBannerAdResult>(r);
  r.Class<LevelPlayRewardedProvider>("Velmarin.Advertisements.LevelPlay.LevelPlayRewardedProvider")
      .Base<LevelPlayProviderBase<IRewardedAdResult>>()
      .Implements<IPlacementCap>();
  r.Class<LevelPlayInterstitialProvider>("Velmarin.Advertisements.LevelPlay.LevelPlayInterstitialProvider")
      .Base<LevelPlayProviderBase<IInterstitialAdResult>>()
      .Implements<IPlacementCap>();
  r.Class<LevelPlayBannerProvider>("Velmarin.Advertisements.LevelPlay.LevelPlayBannerProvider")
      .Base<LevelPlayProviderBase<IBannerAdResult>>()
      .Implements<IHideableAdProvider, IDestroyableAdProvider>();
}

void RegisterInterfaceTypes(System::TypeRegistrar& r) {
  r.Class<LevelPlayFoldout>("Velmarin.Advertisements.LevelPlay.LevelPlayFoldout").Implements<::Velmarin::TesterGUI::ITesterGUIFoldout>();
}

}  // namespace Velmarin::Advertisements::LevelPlay
