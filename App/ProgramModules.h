#pragma once
// The program's modules, in load order: the one list that decides the type registry's order
// (GetAllTypes, GetInheritingTypes, and so the services' start order).
//
// Each module contributes its one `RegisterTypes(System::TypeRegistrar&)` function; the
// program loads the list once at start, before anything asks for types:
//
//   int main() { Velmarin::LoadProgramTypes(); ... }
//
// Header-only on purpose: the executable that includes it links every module it names, so
// no library depends on the modules above it.

#include <span>

#include "Core/GeneratedCode/ConfigHash.h"
#include "Core/Modules/ServicesFacadeCore/Core/CoreLoadHooks.h"
#include "Game/GameLoadHooks.h"
#include "Game/GameProjectSettings.h"
#include "Platform/Android/Java/AdQualityClasses.h"
#include "Platform/Android/Java/FirebaseClasses.h"
#include "Platform/Android/Java/PlatformServicesClasses.h"
#include "Platform/Android/Java/CrossPromotionStore.h"
#include "Platform/Android/Java/VibratorClasses.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Engine/EngineTimers.h"
#include "Game/GameModule.h"
#include "Core/Modules/Advertisements/AdvertisementsTypes.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/LevelPlayTypes.h"
#include "Core/Modules/LevelplayUserJourney/LevelPlayUserJourneyTypes.h"
#include "Core/Modules/TesterGUI/TesterGUITypes.h"
#include "Core/Modules/TesterGUIInterface/TesterGUIInterfaceTypes.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorTypes.h"
#include "Core/Plenwarter/QvsdkFacade/QvsdkFacadeTypes.h"
#include "Core/Plenwarter/FirebaseCrashlytics/FirebaseCrashlyticsTypes.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/FirebaseRemoteConfigTypes.h"
#include "Core/Plenwarter/FirebaseSdk/FirebaseSdkTypes.h"
#include "Core/Plenwarter/FacebookSdk/FacebookSdkTypes.h"
#include "Core/Extras/AdvertisingId/AdvertisingIdTypes.h"
#include "Core/Extras/RateMe/RateMeTypes.h"
#include "Core/Extras/StoreVariants/StoreVariantsTypes.h"
#include "Core/Extras/Usercentrics/UsercentricsTypes.h"
#include "Core/Modules/ApplicationMetadata/ApplicationMetadataTypes.h"
#include "Core/Modules/AppsflyerSdk/AppsflyerSdkTypes.h"
#include "Core/Modules/ApplicationMetadata/SystemLocaleProvider.h"
#include "Core/Modules/Assets/AssetsTypes.h"
#include "Core/Modules/BusinessLogic/BusinessLogicTypes.h"
#include "Core/Modules/Consent/ConsentTypes.h"
#include "Core/Modules/CrossPromo/CrossPromoTypes.h"
#include "Core/Modules/BehaviourHost/BehaviourHostTypes.h"
#include "Core/Modules/CoreServices/CoreServicesTypes.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/CrossPromoWaterfallSourceTypes.h"
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorTypes.h"
#include "Core/Modules/NativeUtilities/NativeUtilitiesTypes.h"
#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/ServicesFacadeCore/Registration/ServicesFacadeTypes.h"
#include "Platform/Engine/EngineTypes.h"
#include "Platform/Runtime/TypeRegistry.h"

namespace Velmarin {

// The game's module: its components, and the build-time digest of the configuration resource
// that the build generates into it.
inline void RegisterGameModuleTypes(System::TypeRegistrar& r) {
  GameModule::RegisterTypes(r);
  Data::Config::RegisterConfigHash(r);
}

inline std::span<const System::ModuleDefinition> ProgramModules() {
  static constexpr System::ModuleDefinition modules[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      // The engine's own component and asset types (content files create them by name).
      {::Engine::ModuleName, &::Engine::RegisterTypes},
      // The service model (ICoreService and its bases), then the configuration node bases.
      {ServicesFacade::FoundationModuleName, &ServicesFacade::RegisterServiceModelTypes},
      {"Velmarin.EngineToolkit", &EngineToolkit::RegisterTypes},
      // The logger's own types (outputs, categories), so configuration can name them.
      {FilteredLogger::ModuleName, &FilteredLogger::RegisterTypes},
      // The shared contracts (with the frame host's slot contract), the configuration, the
      // locator and its start-up.
      {ServicesFacade::ModuleName, &ServicesFacade::RegisterTypes},
      {FilteredLoggerConfigurator::ModuleName, &FilteredLoggerConfigurator::RegisterTypes},
      // Modules with services, in the order that breaks ties between independent services.
      {CoreServices::ModuleName, &CoreServices::RegisterTypes},
      {Engine::ModuleName, &Engine::RegisterTypes},
      {Assets::ModuleName, &Assets::RegisterTypes},
      {NativeUtilities::ModuleName, &NativeUtilities::RegisterTypes},
      // Consent and its views (the consent platform's, the advertising identifier's).
      {Privacy::ModuleName, &Privacy::RegisterTypes},
      {Privacy::Usercentrics::ModuleName, &Privacy::Usercentrics::RegisterTypes},
      {AdvertisingId::ModuleName, &AdvertisingId::RegisterTypes},
      // Analytics, remote configuration and crash reporting (analytics requires consent; the other two require analytics).
      {Firebase::ModuleName, &Firebase::RegisterTypes},
      {Firebase::RemoteConfigModuleName, &Firebase::RegisterRemoteConfigTypes},
      {Firebase::CrashlyticsModuleName, &Firebase::RegisterCrashlyticsTypes},
      // Application metadata, the review prompt and the store vocabulary.
      {Metadata::ModuleName, &Metadata::RegisterTypes},
      {RateMe::ModuleName, &RateMe::RegisterTypes},
      {StoreVariants::ModuleName, &StoreVariants::RegisterTypes},
      // Install attribution (requires consent, the advertising identifier and the metadata).
      {Attribution::ModuleName, &Attribution::RegisterTypes},
      // The social network (after consent and the advertising identifier).
      {Facebook::ModuleName, &Facebook::RegisterTypes},
      {Advertisements::ModuleName, &Advertisements::RegisterTypes},
      {Advertisements::Selectors::QvsdkModuleName, &Advertisements::Selectors::RegisterQvsdkSelectorTypes},
      // The ad-quality user journey (its Android service requires attribution).
      {Advertisements::UserJourney::ModuleName, &Advertisements::UserJourney::RegisterTypes},
      // The mediation network (LevelPlay): its configuration and its providers.
      {Advertisements::LevelPlay::ModuleName, &Advertisements::LevelPlay::RegisterTypes},
      // The publisher's own network (cross-promotion): its service, queues and HTTP client.
      {CrossPromo::ModuleName, &CrossPromo::RegisterTypes},
      {CrossPromo::WaterfallSource::ModuleName, &CrossPromo::WaterfallSource::RegisterTypes},
      // The debug tool: its contracts, then the service, its document host and its launcher;
      // the user journey's page.
      {TesterGUI::InterfaceModuleName, &TesterGUI::RegisterInterfaceTypes},
      {TesterGUI::ModuleName, &TesterGUI::RegisterTypes},
      {TesterGUI::FpsCounterModuleName, &TesterGUI::RegisterFpsCounterTypes},
      {TesterGUI::PagesModuleName, &TesterGUI::RegisterPageTypes},
      {TesterGUI::ConsoleModuleName, &TesterGUI::RegisterConsoleTypes},
      {Advertisements::UserJourney::InterfaceModuleName, &Advertisements::UserJourney::RegisterInterfaceTypes},
      // The revenue business logic (after attribution, the social network and remote configuration).
      {BusinessLogic::ModuleName, &BusinessLogic::RegisterTypes},
      // The older static SDK facade (its component only).
      {::Tarnvik::Quorvane::ModuleName, &::Tarnvik::Quorvane::RegisterTypes},
      // The game's module (its components and the configuration digest).
      {GameModule::ModuleName, &RegisterGameModuleTypes},
  };
  return modules;
}

inline void LoadProgramTypes() { System::TypeRegistry::LoadProgram(ProgramModules()); }

// What the program installs before the engine boots, once its clock is chosen: the engine's
// task timers, the load-time hooks of the SDK (the device locale, the core) and of the game,
// the simulated Java classes the program calls, the back ends of the core's remote-config
// handler, and the project's tags and layer names (content needs them).
inline void InstallProgram() {
  ::Engine::EngineTimers::Install();
  SystemLocaleProvider::RegisterLoadHook();
  CoreLoadHooks::Register();
  ::GameLoadHooks::Register();
  ::Android::Java::RegisterVibratorClasses(::Android::JavaClassRegistry::Instance());
  ::Android::Java::RegisterAdQualityClasses(::Android::JavaClassRegistry::Instance());
  ::Android::Java::RegisterFirebaseClasses(::Android::JavaClassRegistry::Instance());
  Firebase::InstallRemoteConfigHandlerBackends();
  ::Android::Java::RegisterPlatformServicesClasses(::Android::JavaClassRegistry::Instance());
  ::Android::Java::RegisterCrossPromotionClasses(::Android::JavaClassRegistry::Instance());
  ::GameProjectSettings::Apply();
}

}  // namespace Velmarin
