#pragma once
// The SDK's static locator and the entry to its start and stop (global namespace, as the
// system names it).
//
//   if (Core::IsInitialized()) UseRateMe(); else Core::InitializationSucceeded.Add(&UseRateMe);
//   auto ads = Core::GetService<Velmarin::Advertisements::IAdvertisementsService>();
//   Core::Deinitialize([] { Core::Initialize(); });          // the debug tool's re-initialization
//
// First use. The first call of any static member (not the events, which are plain data)
// creates the core initializer, loads the local configuration and, when the node
// "servicesFacade" says `initializeCoreAutomatically` (the default), starts the core, all
// inside that call. The program guarantees a first use: the load-time hook
// `InitializeOnLoad` in the engine's after-first-scene phase, registered after the
// dispatcher's hook that records the main thread (CoreLoadHooks). Services started then
// already read `Core`; the locator is usable (initializer present) before they start.
//
// Start (`Initialize`): ignored while started or starting (no event, callback not called);
// otherwise `WillInitialize`, the initializer's start (CoreInitializer), then on success
// the state-machine service's `StartUp()` when one is bound and `InitializationSucceeded`,
// on failure `InitializationFailed`; then the callback with the result.
//
// Stop (`Deinitialize`): `WillDeinitialize`; the state-machine service shut down when one is
// bound; the root objects of the SDK's scene "Core" destroyed; the services stopped from
// last to first; the remote-configuration handler stopped; instances released;
// `Deinitialized`; the callback. On a core that never started it still raises both events.
//
// Locator properties. Each service is written to the property whose type is its
// identifying contract; `Config` and `RemoteConfigHandler` are written by the start. The
// properties exist for the slot contracts of this build's contracts library and for the
// activity, input, assets and logger-configurator slots.
//
// Main thread only. The events' subscription is lock-free.

#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "Core/Modules/Assets/IAssetsService.h"
#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceTypeKeyAttribute.h"
#include "Core/Modules/ServicesFacade/Adverts/IAdvertsService.h"
#include "Core/Modules/ServicesFacade/Audio/IAudioService.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Core/Modules/ServicesFacade/Data/IDataService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Activity/IActivityService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Input/IInputService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IPluginsService.h"
#include "Core/Modules/ServicesFacade/Localization/ILocalizationService.h"
#include "Core/Modules/ServicesFacade/States/IStateService.h"
#include "Core/Modules/ServicesFacade/Store/IStoreService.h"
#include "Core/Modules/ServicesFacade/UI/IUIService.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/CoreInitializer.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/CoreProperty.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/IRemoteConfigHandler.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/TypeConfigurableCoreServiceInitializer.h"
#include "Core/Modules/LoggerConfigurator/ILoggerConfiguratorService.h"
#include "Platform/Engine/Scene.h"
#include "Platform/Runtime/Event.h"

class Core {
 public:
  using Initializer = Velmarin::Initialization::CoreInitializer<
      Velmarin::ICoreService, Velmarin::Initialization::TypeConfigurableCoreServiceInitializer<Velmarin::ICoreService>,
      Velmarin::ServiceTypeKeyAttribute>;
  using InitializeCallback = std::function<void(bool)>;
  using DeinitializeCallback = std::function<void()>;

  // The SDK's own additive scene.
  static constexpr std::string_view SceneName = "Core";

  Core() = delete;

  static Initializer& CoreInitializer();

  // ---- State
  // True once every service started (or was tolerated) and until a stop finishes.
  static bool IsInitialized();
  // True from the acceptance of a start until its outcome.
  static bool IsInitializing();
  // True during `Deinitialize` and `ShutDown`.
  static bool IsDeinitializing();
  // True during `ShutDown`.
  static bool IsShuttingDown();

  // ---- Locator properties
  // The loaded configuration (kept after a stop until the next start loads it again).
  static const std::shared_ptr<Velmarin::Config::Config>& Config();
  static std::shared_ptr<Velmarin::Data::IDataService> Data();
  static std::shared_ptr<Velmarin::Engine::IBehaviourHostService> BehaviourHost();
  static std::shared_ptr<Velmarin::IActivityService> Activity();
  static std::shared_ptr<Velmarin::States::IStateService> States();
  static std::shared_ptr<Velmarin::Input::IInputService> Input();
  static std::shared_ptr<Velmarin::Advertisements::IAdvertsService> Adverts();
  static std::shared_ptr<Velmarin::Audio::IAudioService> Audio();
  static std::shared_ptr<Velmarin::Assets::IAssetsService> Assets();
  static std::shared_ptr<Velmarin::Localization::ILocalizationService> Localization();
  // Alias of `Localization()`.
  static std::shared_ptr<Velmarin::Localization::ILocalizationService> Locale() { return Localization(); }
  static std::shared_ptr<Velmarin::Plugins::IPluginsService> Plugins();
  static std::shared_ptr<Velmarin::Store::IStoreService> Store();
  static std::shared_ptr<Velmarin::UI::IUIService> UI();
  static std::shared_ptr<Velmarin::Logging::ILoggerConfiguratorService> LoggerConfigurator();
  // The running remote-configuration handler; null when there is none.
  static std::shared_ptr<Velmarin::Initialization::IRemoteConfigHandler> RemoteConfigHandler();
  // The SDK's additive scene "Core": the stored one while it is valid and loaded, else the
  // loaded scene of that name, else a new empty scene, which is then stored.
  static ::Engine::Scene Scene();

  // ---- Start and stop
  static void Initialize() { Initialize(nullptr); }
  // The callback receives the outcome after the outcome event.
  static void Initialize(InitializeCallback callback);
  static void Deinitialize() { Deinitialize(nullptr); }
  // The callback runs after `Deinitialized`.
  static void Deinitialize(DeinitializeCallback callback);
  // Stops the services without the state-machine and scene steps; with
  // `clearServiceInstances` false the instances stay bound to their properties.
  static void ShutDown(bool clearServiceInstances) { ShutDown(clearServiceInstances, nullptr); }
  static void ShutDown(bool clearServiceInstances, DeinitializeCallback callback);

  // ---- Services
  // The instance of the first service in start order whose class is T or derives from or
  // implements T; null when there is none or when the core is stopped. During a start it
  // already returns created services that have not finished starting.
  template <class T>
  static std::shared_ptr<T> GetService() {
    return CoreInitializer().template GetService<T>();
  }
  template <class T>
  [[deprecated("GetModule is obsolete. Use GetService instead.")]] static std::shared_ptr<T> GetModule() {
    return GetService<T>();
  }

  // A back request: when the window service's focused window handles back requests
  // (`UI::IBackRequestHandler`), that window processes it; otherwise the state-machine
  // service processes it when one is bound; otherwise the window service hides its focused
  // window; with neither service, nothing happens.
  static void RequestBack();

  // ---- Events (lock-free subscription; raised on the main thread)
  static inline System::Event<> WillInitialize;
  static inline System::Event<> InitializationSucceeded;
  static inline System::Event<> InitializationFailed;
  static inline System::Event<> WillDeinitialize;
  static inline System::Event<> Deinitialized;

  // The load-time hook (after the first scene): the first use of the locator.
  static void InitializeOnLoad();

  // The locator's writable static properties, as the initializer writes them.
  static std::span<const Velmarin::Initialization::CoreProperty> Properties();

  // Back to the state before the first use (tests): the initializer and every property are
  // dropped without stopping anything, the events lose their handlers.
  static void ResetForTests();

 private:
  static void EnsureStaticInitialization();
  static void DestroySceneRootObjects();
};
