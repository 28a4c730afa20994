/*
 * Describes the advertising module to the runtime type registry, since that is where other code
 * looks up providers, controllers and event handlers. Generic definitions are entered first under
 * their names and then closed over the result contracts of the four ad formats; named interfaces
 * and classes follow, because they refer to the closed types. RegisterTypes runs the contracts,
 * controllers, selectors, service and banner parts in that order. RegisterInterfaceTypes is a
 * separate entry point for the tester page, which belongs to its own module name.
 */
#include "Core/Modules/Advertisements/AdvertisementsTypes.h"

#include "Core/Modules/Advertisements/Controllers/AdUnitController.h"
#include "Core/Modules/Advertisements/Controllers/AdUnitControllerBase.h"
#include "Core/Modules/Advertisements/Controllers/AppOpenAdsController.h"
#include "Core/Modules/Advertisements/Controllers/IAdUnitControllerHost.h"
#include "Core/Modules/Advertisements/Controllers/InterstitialController.h"
#include "Core/Modules/Advertisements/Controllers/RewardedController.h"
#include "Core/Modules/Advertisements/Selectors/SelectorTypes.h"
#include "Core/Modules/Advertisements/Service/ServiceTypes.h"
#include "Core/Modules/Advertisements/Banner/BannerTypes.h"
#include "Core/Modules/Advertisements/TesterGUI/AdvertisementsFoldout.h"
#include "Core/Modules/Advertisements/TesterGUI/TesterGUIAdUnitTester.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdState.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/FullscreenAdHiddenEvent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/FullscreenAdShownEvent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/IAdEvent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/IAdEventHandler.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdImpressionInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAppOpenAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAppOpenAdsController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ICrossPromoProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IDestroyableAdProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IDummyProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IHideableAdProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IPlacementCap.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AdImpressionInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AdResultBase.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AppOpenAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/BannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/InterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/RewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/StateEventBase.h"

namespace Velmarin::Advertisements {

namespace {

// The suffix `1 is the .NET notation for one type parameter, here the event type that a handler
// receives.
constexpr std::string_view EventHandlerName = "Velmarin.Advertisements.IAdEventHandler`1";

}  // namespace

// Enters what the controllers, providers and service are described with. Inside, a type comes
// after the ones it extends or implements, so a new entry belongs below its base.
void RegisterContractTypes(System::TypeRegistrar& r) {
  r.Enum<AdState>("Velmarin.Advertisements.AdState");
  r.Interface<IAdState>("Velmarin.Advertisements.IAdState");
  r.Interface<IAdUnitControllerBase>("Velmarin.Advertisements.IAdUnitControllerBase").Extends<IAdState>();
  // The three open definitions have to stand before the RegisterContractsFor calls, which refer to
  // them by these same name constants together with ModuleName.
  r.GenericInterface(StateChangeEventsName);
  r.GenericInterface(ControllerContractName);
  r.GenericInterface(ProviderContractName);
  // Each call closes the three definitions over one result contract, so the four calls give twelve
  // constructed types. For IRewardedAdResult these are its state change events, its provider and
  // its controller contract.
  RegisterContractsFor<IRewardedAdResult>(r);
  RegisterContractsFor<IInterstitialAdResult>(r);
  RegisterContractsFor<IBannerAdResult>(r);
  RegisterContractsFor<IAppOpenAdResult>(r);
  // The named controller contracts extend a closed IAdUnitController, which the calls above have
  // just entered.
  r.Interface<IRewardedController>("Velmarin.Advertisements.IRewardedController")
      .Extends<IAdUnitController<IRewardedAdResult>>();
  r.Interface<IInterstitialController>("Velmarin.Advertisements.IInterstitialController")
      .Extends<IAdUnitController<IInterstitialAdResult>>();
  r.Interface<IBannerController>("Velmarin.Advertisements.IBannerController")
      .Extends<IAdUnitController<IBannerAdResult>>();
  r.Interface<IAppOpenAdsController>("Velmarin.Advertisements.IAppOpenAdsController")
      .Extends<IAdUnitController<IAppOpenAdResult>>();
  // The optional provider abilities.
  r.Interface<IHideableAdProvider>("Velmarin.Advertisements.IHideableAdProvider");
  r.Interface<IDestroyableAdProvider>("Velmarin.Advertisements.IDestroyableAdProvider");
  r.Interface<IPlacementCap>("Velmarin.Advertisements.IPlacementCap");
  r.Interface<ICrossPromoProvider>("Velmarin.Advertisements.ICrossPromoProvider");
  r.Interface<IDummyProvider>("Velmarin.Advertisements.IDummyProvider");
  // The providers' base, the results and the impression record.
  r.Class<StateEventBase>("Velmarin.Advertisements.StateEventBase").Implements<IAdState>();
  // IAdResult is not entered by this function; it comes with the shared contracts module, which is
  // why that module has to be registered earlier.
  r.Class<AdResultBase>("Velmarin.Advertisements.AdResultBase").Implements<IAdResult>();
  r.Class<AppOpenAdResult>("Velmarin.Advertisements.AppOpenAdResult").Base<AdResultBase>().Implements<IAppOpenAdResult>();
  r.Class<BannerAdResult>("Velmarin.Advertisements.BannerAdResult").Base<AdResultBase>().Implements<IBannerAdResult>();
  r.Class<InterstitialAdResult>("Velmarin.Advertisements.InterstitialAdResult")
      .Base<AdResultBase>()
      .Implements<IInterstitialAdResult>();
  r.Class<RewardedAdResult>("Velmarin.Advertisements.RewardedAdResult").Base<AdResultBase>().Implements<IRewardedAdResult>();
  r.Interface<IAdImpressionInfo>("Velmarin.Advertisements.IAdImpressionInfo");
  r.Class<AdImpressionInfo>("Velmarin.Advertisements.AdImpressionInfo").Implements<IAdImpressionInfo>();
  // The ad events of the event bus.
  r.Interface<IAdEvent>("Velmarin.Advertisements.IAdEvent");
  // The descriptor of the open handler interface is kept so that both closings below can refer to
  // it directly, without a lookup by name.
  const System::Type& handler = r.GenericInterface(EventHandlerName).Descriptor();
  r.Class<FullscreenAdShownEvent>("Velmarin.Advertisements.FullscreenAdShownEvent").Implements<IAdEvent>();
  r.Class<FullscreenAdHiddenEvent>("Velmarin.Advertisements.FullscreenAdHiddenEvent").Implements<IAdEvent>();
  // Handlers are closed per concrete event, not over IAdEvent: a receiver of both events, such as
  // the banner controller, implements two separate interfaces.
  r.Constructed<IAdEventHandler<FullscreenAdShownEvent>>(handler);
  r.Constructed<IAdEventHandler<FullscreenAdHiddenEvent>>(handler);
}

// Needs RegisterContractTypes to have run, because the controllers closed here implement the
// closed IAdUnitController contracts.
void RegisterControllerTypes(System::TypeRegistrar& r) {
  r.Interface<IAdUnitControllerHost>("Velmarin.Advertisements.IAdUnitControllerHost");
  r.GenericClass(ControllerBaseName).Abstract();
  // The derived definition names its base through the registry, so the base definition on the line
  // above has to come first.
  r.GenericClass(ControllerName).Base(System::Type::GenericDefinition(ControllerBaseName, ModuleName));
  // Each call closes the abstract base and then the controller deriving from it, eight constructed
  // types for the four formats. The banner format is closed here too, although its concrete
  // controller is registered elsewhere.
  RegisterControllersFor<IRewardedAdResult>(r);
  RegisterControllersFor<IInterstitialAdResult>(r);
  RegisterControllersFor<IBannerAdResult>(r);
  RegisterControllersFor<IAppOpenAdResult>(r);
  // Three of the four formats get their concrete controller here. The banner controller follows at
  // the end of RegisterTypes, so the registry holds rewarded, interstitial, app open and then
  // banner; moving an entry changes the order in which controllers receive events.
  r.Class<Rewarded::RewardedController>("Velmarin.Advertisements.Rewarded.RewardedController")
      .Base<AdUnitController<IRewardedAdResult>>()
      .Implements<IRewardedController>();
  r.Class<InterstitialController>("Velmarin.Advertisements.InterstitialController")
      .Base<AdUnitController<IInterstitialAdResult>>()
      .Implements<IInterstitialController>();
  r.Class<AppOpenAdsController>("Velmarin.Advertisements.AppOpenAdsController")
      .Base<AdUnitController<IAppOpenAdResult>>()
      .Implements<IAppOpenAdsController>();
}

// The order of the calls is a dependency order: contracts, the controllers implementing them, then
// the parts built on both.
void RegisterTypes(System::TypeRegistrar& r) {
  RegisterContractTypes(r);
  RegisterControllerTypes(r);
  // ---- The provider selectors and the advertisements service (Selectors/, Service/).
  Selectors::RegisterSelectorTypes(r);
  RegisterServiceTypes(r);
  // ---- The banner controller (Banner/), after the controller definitions it derives from.
  Banners::RegisterBannerTypes(r);
}

// Describes the tester page under InterfaceModuleName. It relies on the result contracts of the
// main module and on the Tester GUI's foldout contract, so both have to be registered before it.
void RegisterInterfaceTypes(System::TypeRegistrar& r) {
  using namespace TesterGUI;
  r.Interface<IVisualElement>("Velmarin.Advertisements.TesterGUI.IVisualElement");
  r.Interface<IAdUnitTester>("Velmarin.Advertisements.TesterGUI.IAdUnitTester").Extends<IVisualElement>();
  // Implements takes a type descriptor here because an open generic has no C++ type to name;
  // IVisualElement is already entered above.
  r.GenericClass(AdvertisementsFoldout::TesterDefinitionName).Implements(System::Type::Of<IVisualElement>());
  // The module name is passed along because the tester definition belongs to the interface module,
  // while RegisterContractsFor and RegisterControllersFor use ModuleName.
  RegisterAdUnitTester<IRewardedAdResult>(r, InterfaceModuleName);
  RegisterAdUnitTester<IInterstitialAdResult>(r, InterfaceModuleName);
  RegisterAdUnitTester<IBannerAdResult>(r, InterfaceModuleName);
  RegisterAdUnitTester<IAppOpenAdResult>(r, InterfaceModuleName);
  r.Class<AdvertisementsFoldout>("Velmarin.Advertisements.TesterGUI.AdvertisementsFoldout")
      .Implements<::Velmarin::TesterGUI::ITesterGUIFoldout>();
}

}  // namespace Velmarin::Advertisements
