/*
 * Describes the service model, the service contracts and the facade's start-up types to the
 * runtime's type registrar, along with the attributes that the service initializers read back.
 * Slot registers a contract whose implementation is chosen by configuration;
 * TypeConfigurableCoreServiceInitializer later resolves its key and default type. Identified marks
 * a contract so that TypeCoreServiceInitializer can find it among a class's interfaces. The
 * functions keep no state of their own and write to the registrar they are given. RegisterTypes
 * runs the contract, configuration and core steps in order, while RegisterServiceModelTypes is a
 * separate entry point.
 */
#include "Core/Modules/ServicesFacadeCore/Registration/ServicesFacadeTypes.h"

#include "Core/Modules/Foundation/Services/AsyncCoreModule.h"
#include "Core/Modules/Foundation/Services/AsyncCoreService.h"
#include "Core/Modules/Foundation/Services/CoreModule.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Services/IAsyncCoreModule.h"
#include "Core/Modules/Foundation/Services/IAsyncCoreService.h"
#include "Core/Modules/Foundation/Services/ICoreModule.h"
#include "Core/Modules/Foundation/Services/ICoreModuleBase.h"
#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/Foundation/Services/ICoreServiceBase.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterModulesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredModulesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceIdentifyingTypeAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceInitializationConfigurationAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceTypeKeyAttribute.h"
#include "Core/Modules/ServicesFacade/Adverts/IAdvertsService.h"
#include "Core/Modules/ServicesFacade/Audio/IAudioService.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTypes.h"
#include "Core/Modules/ServicesFacade/Data/IDataService.h"
#include "Core/Modules/ServicesFacade/DateTime/IDateTimeProviderService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdUnitNameAttribute.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAppOpenAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/IAdvertisingIdService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Core/Modules/ServicesFacade/Interfaces/BusinessLogic/IBusinessLogicService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Facebook/IFacebookService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseCrashlyticsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseInAppMessagingService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseMessagingService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseRemoteConfigService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseService.h"
#include "Core/Modules/ServicesFacade/Interfaces/GameServices/IGameServicesService.h"
#include "Core/Modules/ServicesFacade/Interfaces/InAppPurchases/IInAppPurchasesService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Metadata/IApplicationMetadataService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Native/INativeStoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IConfig.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IPluginsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Core/Modules/ServicesFacade/Interfaces/RateMe/IRateMeService.h"
#include "Core/Modules/ServicesFacade/Interfaces/UserJourney/IUserJourneyService.h"
#include "Core/Modules/ServicesFacade/Localization/ILocalizationService.h"
#include "Core/Modules/ServicesFacade/States/IStateService.h"
#include "Core/Modules/ServicesFacade/Store/IStoreService.h"
#include "Core/Modules/ServicesFacade/UI/IUIService.h"
#include "Core/Modules/ServicesFacadeCore/Config/ModulesFacadeConfig.h"
#include "Core/Modules/ServicesFacadeCore/Config/ServicesConfig.h"
#include "Core/Modules/ServicesFacadeCore/Config/ServicesFacadeConfigNode.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/FirebaseRemoteConfigConfigNode.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/FirebaseRemoteConfigHandler.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/IRemoteConfigHandler.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/PluginsRemoteConfigHandler.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/PluginsRemoteHandlerConfig.h"

namespace Velmarin::ServicesFacade {

using Initialization::ServiceIdentifyingTypeAttribute;
using Initialization::ServiceInitializationConfigurationAttribute;

namespace {

// "servicesFacade/servicesConfig/" + the slot's own key.
std::string SlotKey(std::string_view key) { return "servicesFacade/servicesConfig/" + std::string(key); }

// A slot contract: its key and default type, and whether its failure fails the core.
template <class Contract>
void Slot(System::TypeRegistrar& r, std::string_view fullName, std::string_view key, std::string_view defaultType,
          bool failsCore) {
  // With the key "stateServiceType", the attribute stores
  // "servicesFacade/servicesConfig/stateServiceType", the path that ResolveServiceType looks up.
  // The failure flag is attached even when it is false. No ServiceIdentifyingTypeAttribute is
  // added, so IdentifyingTypeOf passes over a contract registered only through this helper.
  r.Interface<Contract>(fullName)
      .template Extends<ICoreService>()
      .template With<ServiceTypeKeyAttribute>(SlotKey(key), std::string(defaultType))
      .template With<ServiceInitializationConfigurationAttribute>(failsCore);
}

// A service contract identified by itself, optionally failing the core.
template <class Contract, class Base = ICoreService>
void Identified(System::TypeRegistrar& r, std::string_view fullName, bool failsCore) {
  // Base is ICoreService unless the caller names another contract. The mark added here is the one
  // IdentifyingTypeOf searches for.
  auto builder = r.Interface<Contract>(fullName).template Extends<Base>().template With<ServiceIdentifyingTypeAttribute>();
  // With false, no configuration attribute is attached at all, which differs from Slot, where the
  // attribute is present and holds false.
  if (failsCore) builder.template With<ServiceInitializationConfigurationAttribute>(true);
}

}  // namespace

// Each type is listed after the base or contract it names, so a new entry belongs below its
// parent.
void RegisterServiceModelTypes(System::TypeRegistrar& r) {
  r.Interface<ICoreServiceBase>("Velmarin.ICoreServiceBase");
  r.Interface<ICoreService>("Velmarin.ICoreService").Extends<ICoreServiceBase>();
  // An asynchronous service is also an ICoreService, so it is accepted wherever the plain contract
  // is asked for.
  r.Interface<IAsyncCoreService>("Velmarin.IAsyncCoreService").Extends<ICoreService>();
  r.Class<CoreService>("Velmarin.CoreService").Abstract().Implements<ICoreService>();
  r.Class<AsyncCoreService>("Velmarin.AsyncCoreService").Abstract().Implements<IAsyncCoreService>();
  // The obsolete module types hang from the service types, so an ICoreModule is still an
  // ICoreService. ICoreModuleBase is the exception: it extends only ICoreServiceBase, and
  // ICoreModule does not extend it.
  r.Interface<ICoreModuleBase>("Velmarin.ICoreModuleBase").Extends<ICoreServiceBase>().Obsolete();
  r.Interface<ICoreModule>("Velmarin.ICoreModule").Extends<ICoreService>().Obsolete();
  r.Interface<IAsyncCoreModule>("Velmarin.IAsyncCoreModule").Extends<IAsyncCoreService>().Obsolete();
  r.Class<CoreModule>("Velmarin.CoreModule").Abstract().Base<CoreService>().Obsolete();
  r.Class<AsyncCoreModule>("Velmarin.AsyncCoreModule").Abstract().Base<AsyncCoreService>().Obsolete();

  // The registered text is the type's full name. Two of these attributes are under
  // "Velmarin.Initialization" and the others directly under "Velmarin", so the prefixes should not
  // be made uniform.
  r.Class<ServiceTypeKeyAttribute>("Velmarin.ServiceTypeKeyAttribute");
  r.Class<ServiceIdentifyingTypeAttribute>("Velmarin.Initialization.ServiceIdentifyingTypeAttribute");
  r.Class<RequiredServicesAttribute>("Velmarin.RequiredServicesAttribute");
  r.Class<InitializeAfterServicesAttribute>("Velmarin.InitializeAfterServicesAttribute");
  r.Class<ServiceInitializationConfigurationAttribute>("Velmarin.Initialization.ServiceInitializationConfigurationAttribute");
  r.Class<RequiredModulesAttribute>("Velmarin.RequiredModulesAttribute").Obsolete();
  r.Class<InitializeAfterModulesAttribute>("Velmarin.InitializeAfterModulesAttribute").Obsolete();
}

// Default implementations are given as text, so their classes need not be included here or
// registered yet; the name is looked up when the slot's initializer runs. A misspelt default
// therefore compiles and registers, and later leaves the slot unresolved without a message.
void RegisterContractTypes(System::TypeRegistrar& r) {
  // The core's configurable slots (the contracts of this library).
  Slot<Engine::IBehaviourHostService>(r, "Velmarin.Engine.IBehaviourHostService", "behaviourHostServiceType",
                                      "Velmarin.Engine.BehaviourHostService", true);
  // A type configured for this slot replaces the default only if it implements IStateService;
  // Initialize rejects any other type.
  Slot<States::IStateService>(r, "Velmarin.States.IStateService", "stateServiceType", "Velmarin.States.StateService", true);
  // The key ends in "ModuleType", unlike its neighbours. It is part of a configuration path, so
  // renaming it would make an existing setting go unread and bring back the default.
  Slot<UI::IUIService>(r, "Velmarin.UI.IUIService", "uiModuleType", "Velmarin.UI.UIService", true);
  Slot<Localization::ILocalizationService>(r, "Velmarin.Localization.ILocalizationService", "localizationServiceType",
                                           "Velmarin.Localization.LocalizationService", true);
  Slot<Audio::IAudioService>(r, "Velmarin.Audio.IAudioService", "audioServiceType", "Velmarin.Audio.AudioService", true);
  Slot<Advertisements::IAdvertsService>(r, "Velmarin.Advertisements.IAdvertsService", "advertsServiceType",
                                        "Velmarin.Advertisements.AdvertsService", true);
  Slot<Data::IDataService>(r, "Velmarin.Data.IDataService", "dataServiceType", "Velmarin.Data.DataService", true);
  // The default's root namespace differs from the contract's. The lookup receives this text as it
  // stands, so it must be the full name.
  Slot<Store::IStoreService>(r, "Velmarin.Store.IStoreService", "storeServiceType", "KorraStore.StoreService", true);
  // A failed plugins start is tolerated: the attribute without the flag.
  r.Interface<Plugins::IPluginsService>("Velmarin.Plugins.IPluginsService")
      .Extends<ICoreService>()
      .With<ServiceTypeKeyAttribute>(SlotKey("pluginsServiceType"), "Velmarin.TestPlugins.TestPluginsService")
      .With<ServiceInitializationConfigurationAttribute>();
  // There is no default type: unless the configuration names one, ResolveServiceType returns null
  // and the slot stays unresolved. A null service is thus a normal outcome for this contract.
  Slot<IDateTimeProviderService>(r, "Velmarin.IDateTimeProviderService", "dateTimeServiceType", "", false);
  // This is not a service: it extends no core contract and has no slot key.
  // PluginsRemoteConfigHandler gets it from the plugins service's Config().
  r.Interface<Plugins::IConfig>("Velmarin.Plugins.IConfig");

  // Service contracts identified by themselves.
  Identified<Privacy::IConsentService>(r, "Velmarin.Privacy.IConsentService", false);
  Identified<Attribution::IAttributionService>(r, "Velmarin.Attribution.IAttributionService", true);
  // Each Firebase contract is an identity of its own. A class that implements two of them is
  // identified by just one, whichever GetInterfaces lists first.
  Identified<Firebase::IFirebaseService>(r, "Velmarin.Firebase.IFirebaseService", true);
  Identified<Firebase::IFirebaseRemoteConfigService>(r, "Velmarin.Firebase.IFirebaseRemoteConfigService", true);
  Identified<Firebase::IFirebaseCrashlyticsService>(r, "Velmarin.Firebase.IFirebaseCrashlyticsService", true);
  Identified<Firebase::IFirebaseMessagingService>(r, "Velmarin.Firebase.IFirebaseMessagingService", true);
  Identified<Firebase::IFirebaseInAppMessagingService>(r, "Velmarin.Firebase.IFirebaseInAppMessagingService", true);
  // The false here leaves the contract without a ServiceInitializationConfigurationAttribute, so
  // code that reads the attribute must cope with its absence.
  Identified<Facebook::IFacebookService>(r, "Velmarin.Facebook.IFacebookService", false);
  Identified<Metadata::IApplicationMetadataService>(r, "Velmarin.Metadata.IApplicationMetadataService", false);
  Identified<AdvertisingId::IAdvertisingIdService>(r, "Velmarin.AdvertisingId.IAdvertisingIdService", false);
  Identified<RateMe::IRateMeService>(r, "Velmarin.RateMe.IRateMeService", false);
  Identified<Advertisements::UserJourney::IUserJourneyService>(r, "Velmarin.Advertisements.UserJourney.IUserJourneyService",
                                                               false);
  // Its implementing class declares the failure flag.
  Identified<BusinessLogic::IBusinessLogicService>(r, "Velmarin.BusinessLogic.IBusinessLogicService", false);
  Identified<GameServices::IGameServicesService>(r, "Velmarin.GameServices.IGameServicesService", true);
  // The second template argument replaces the default base. IAsyncCoreService extends
  // ICoreService, so the contract still counts as a core service.
  Identified<InAppPurchases::IInAppPurchasesService, IAsyncCoreService>(r, "Velmarin.InAppPurchases.IInAppPurchasesService",
                                                                        false);
  Identified<Native::INativeStoreService, IAsyncCoreService>(r, "Velmarin.Native.INativeStoreService", false);
  // Deliberately without an identifying mark.
  r.Interface<Advertisements::IAdvertisementsService>("Velmarin.Advertisements.IAdvertisementsService").Extends<ICoreService>();

  // Ad results and their unit names.
  r.Interface<Advertisements::IAdResult>("Velmarin.Advertisements.IAdResult");
  // The unit name is the part of the interface name between "I" and "AdResult": IRewardedAdResult
  // gives "Rewarded" and IAppOpenAdResult gives "AppOpen". The common IAdResult carries no unit
  // name, so a lookup has to start from one of the specific contracts.
  r.Interface<Advertisements::IRewardedAdResult>("Velmarin.Advertisements.IRewardedAdResult")
      .Extends<Advertisements::IAdResult>()
      .With<Advertisements::AdUnitNameAttribute>("Rewarded");
  r.Interface<Advertisements::IInterstitialAdResult>("Velmarin.Advertisements.IInterstitialAdResult")
      .Extends<Advertisements::IAdResult>()
      .With<Advertisements::AdUnitNameAttribute>("Interstitial");
  r.Interface<Advertisements::IBannerAdResult>("Velmarin.Advertisements.IBannerAdResult")
      .Extends<Advertisements::IAdResult>()
      .With<Advertisements::AdUnitNameAttribute>("Banner");
  r.Interface<Advertisements::IAppOpenAdResult>("Velmarin.Advertisements.IAppOpenAdResult")
      .Extends<Advertisements::IAdResult>()
      .With<Advertisements::AdUnitNameAttribute>("AppOpen");
}

// The configuration nodes name Config::ConfigNode as their base, while ServicesConfig and
// ModulesFacadeConfig are registered as plain classes.
void RegisterCoreTypes(System::TypeRegistrar& r) {
  // Abstract and sealed together describe a static class: it can be neither instantiated nor
  // derived from, and its members are reached as Core::Plugins() or Core::Config().
  r.Class<Core>("Core").Abstract().Sealed();
  r.Class<Config::ServicesConfig>("Velmarin.Config.ServicesConfig");
  r.Class<Config::ServicesFacadeConfigNode>("Velmarin.Config.ServicesFacadeConfigNode").Base<Config::ConfigNode>();
  r.Class<Config::ModulesFacadeConfig>("Velmarin.Config.ModulesFacadeConfig").Obsolete();
  r.Interface<Initialization::IRemoteConfigHandler>("Velmarin.Initialization.IRemoteConfigHandler");
  // A new node starts with coreDiffKey set to "CORE_CONFIG_DIFF", so a node that does not override
  // it still makes PluginsRemoteConfigHandler subscribe. Only an explicitly empty value turns the
  // handler off.
  r.Class<Initialization::PluginsRemoteHandlerConfig>("Velmarin.Initialization.PluginsRemoteHandlerConfig")
      .Base<Config::ConfigNode>();
  // Both handlers registered here implement IRemoteConfigHandler, so code written against that
  // contract can work with either.
  r.Class<Initialization::PluginsRemoteConfigHandler>("Velmarin.Initialization.PluginsRemoteConfigHandler")
      .Implements<Initialization::IRemoteConfigHandler>();
  r.Enum<Firebase::RemoteConfigEditorMode>("Velmarin.Firebase.RemoteConfigEditorMode");
  r.Class<Firebase::FirebaseRemoteConfigConfigNode>("Velmarin.Firebase.FirebaseRemoteConfigConfigNode").Base<Config::ConfigNode>();
  r.Class<Firebase::FirebaseRemoteConfigHandler>("Velmarin.Firebase.FirebaseRemoteConfigHandler")
      .Implements<Initialization::IRemoteConfigHandler>();
}

// The contracts extend ICoreService, which is registered by RegisterServiceModelTypes and not by
// this function, so the caller has to run that one as well.
void RegisterTypes(System::TypeRegistrar& r) {
  RegisterContractTypes(r);
  // The general configuration types come before RegisterCoreTypes, which adds the facade's own
  // nodes on top of Config::ConfigNode.
  Config::RegisterConfigTypes(r);
  RegisterCoreTypes(r);
}

}  // namespace Velmarin::ServicesFacade
