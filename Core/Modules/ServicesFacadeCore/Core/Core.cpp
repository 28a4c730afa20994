/*
 * Holds the process-wide state behind the static locator and drives the initializer that fills it.
 * The accessors first run the one-time setup, which may start the core inside that very call, and
 * then read a field of the shared state; the initializer writes those same fields through the
 * property table. Start and stop wrap the initializer's own steps with the events, the
 * state-machine service and the scene. Code that runs during the first use sees the setup as
 * already under way, so it gets the half-filled locator instead of starting a second setup.
 */
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Runtime/Exception.h"

using Velmarin::Log;
using Velmarin::Initialization::CoreProperty;

namespace {

// Initializing is a state of its own because services started during the first use call back into
// the locator; they must pass through without beginning the setup again.
enum class StaticState { NotInitialized, Initializing, Initialized };

// The locator's static state. The property table points into it, so it is made once and
// only ever reset field by field.
struct CoreState {
  // Each entry ties a name to one of the fields below, so a service written through the table
  // shows up in the matching accessor. A new locator field needs its entry here, or the
  // initializer cannot find it by type.
  CoreState() {
    properties.reserve(12);
    properties.push_back(CoreProperty::Of("Config", config));
    properties.push_back(CoreProperty::Of("Data", data));
    properties.push_back(CoreProperty::Of("BehaviourHost", behaviourHost));
    properties.push_back(CoreProperty::Of("Activity", activity));
    properties.push_back(CoreProperty::Of("States", states));
    properties.push_back(CoreProperty::Of("Input", input));
    properties.push_back(CoreProperty::Of("Adverts", adverts));
    properties.push_back(CoreProperty::Of("Audio", audio));
    properties.push_back(CoreProperty::Of("Assets", assets));
    properties.push_back(CoreProperty::Of("Localization", localization));
    properties.push_back(CoreProperty::Of("Plugins", plugins));
    properties.push_back(CoreProperty::Of("Store", store));
    properties.push_back(CoreProperty::Of("UI", ui));
    properties.push_back(CoreProperty::Of("LoggerConfigurator", loggerConfigurator));
    properties.push_back(CoreProperty::Of("RemoteConfigHandler", remoteConfigHandler));
  }

  StaticState staticState = StaticState::NotInitialized;
  std::unique_ptr<Core::Initializer> initializer;
  bool isShuttingDown = false;
  bool isDeinitializing = false;
  ::Engine::Scene scene;

  std::shared_ptr<Velmarin::Config::Config> config;
  std::shared_ptr<Velmarin::Data::IDataService> data;
  std::shared_ptr<Velmarin::Engine::IBehaviourHostService> behaviourHost;
  std::shared_ptr<Velmarin::IActivityService> activity;
  std::shared_ptr<Velmarin::States::IStateService> states;
  std::shared_ptr<Velmarin::Input::IInputService> input;
  std::shared_ptr<Velmarin::Advertisements::IAdvertsService> adverts;
  std::shared_ptr<Velmarin::Audio::IAudioService> audio;
  std::shared_ptr<Velmarin::Assets::IAssetsService> assets;
  std::shared_ptr<Velmarin::Localization::ILocalizationService> localization;
  std::shared_ptr<Velmarin::Plugins::IPluginsService> plugins;
  std::shared_ptr<Velmarin::Store::IStoreService> store;
  std::shared_ptr<Velmarin::UI::IUIService> ui;
  std::shared_ptr<Velmarin::Logging::ILoggerConfiguratorService> loggerConfigurator;
  std::shared_ptr<Velmarin::Initialization::IRemoteConfigHandler> remoteConfigHandler;

  std::vector<CoreProperty> properties;
};

// A function-local static is built at the first call, so the state exists even for code that runs
// before this file's globals would be set up.
CoreState& State() {
  static CoreState state;
  return state;
}

std::string CurrentExceptionText() {
  try {
    // Rethrows the exception being handled to sort it by type, so this may be called only from
    // inside a catch block; with no exception active, a bare throw ends the program.
    throw;
  } catch (const System::Exception& e) {
    return e.ToString();
  } catch (const std::exception& e) {
    return ::Engine::Debug::ExceptionText(e);
  } catch (...) {
    return "Unknown exception";
  }
}

}  // namespace

void Core::EnsureStaticInitialization() {
  CoreState& state = State();
  // Returns both when the setup is done and while it is running. The second case is what lets
  // Initialize below, and the services it starts, use the locator without recursion.
  if (state.staticState != StaticState::NotInitialized) return;
  state.staticState = StaticState::Initializing;
  // Usable before anything else runs: the services started below already read the locator.
  state.initializer = std::make_unique<Initializer>(&System::Type::Of<Core>(), state.properties);
  bool start = false;
  try {
    state.initializer->InitializeLocalConfig();
    const auto node = state.initializer->ServicesFacadeConfigNode();
    // A configuration without the node counts as permission to start, in line with the node's own
    // default of true.
    start = !node || node->initializeCoreAutomatically;
  } catch (...) {
    // Without its configuration the core cannot start: the start runs and reports the
    // failure (Core.InitializationFailed) instead of leaving the core silently unstarted.
    Log::ErrorFormat("Exception while initializing Core:\n{0}", CurrentExceptionText());
    start = true;
  }
  try {
    if (start) Initialize();
  } catch (...) {
    Log::ErrorFormat("Exception while initializing Core:\n{0}", CurrentExceptionText());
  }
  // Set even when the start failed or was not wanted: the first use happens once, and a later
  // start needs an explicit Initialize.
  state.staticState = StaticState::Initialized;
}

// The reference stays good until ResetForTests drops the initializer, so callers should ask again
// rather than store it.
Core::Initializer& Core::CoreInitializer() {
  EnsureStaticInitialization();
  return *State().initializer;
}

// Even this query is a first use: on an untouched locator it may load the configuration and start
// the core before it answers.
bool Core::IsInitialized() { return CoreInitializer().IsInitialized(); }
bool Core::IsInitializing() { return CoreInitializer().IsInitializing(); }

bool Core::IsDeinitializing() {
  EnsureStaticInitialization();
  // Read from the locator's flag, not from the initializer, because a stop begins here with the
  // state machine and the scene, before the initializer is asked to do anything.
  return State().isDeinitializing;
}

bool Core::IsShuttingDown() {
  EnsureStaticInitialization();
  return State().isShuttingDown;
}

// The reference is to the locator's own pointer, so a holder sees the next start's configuration
// appear in it. Copy the pointer to keep working with one configuration.
const std::shared_ptr<Velmarin::Config::Config>& Core::Config() {
  EnsureStaticInitialization();
  return State().config;
}

// Like the service accessors below, this returns a copy of the pointer, which keeps the service
// object alive for the caller even if a stop clears the field meanwhile. It is null while nothing
// is bound.
std::shared_ptr<Velmarin::Data::IDataService> Core::Data() {
  EnsureStaticInitialization();
  return State().data;
}

std::shared_ptr<Velmarin::Engine::IBehaviourHostService> Core::BehaviourHost() {
  EnsureStaticInitialization();
  return State().behaviourHost;
}

std::shared_ptr<Velmarin::IActivityService> Core::Activity() {
  EnsureStaticInitialization();
  return State().activity;
}

std::shared_ptr<Velmarin::Input::IInputService> Core::Input() {
  EnsureStaticInitialization();
  return State().input;
}

std::shared_ptr<Velmarin::Logging::ILoggerConfiguratorService> Core::LoggerConfigurator() {
  EnsureStaticInitialization();
  return State().loggerConfigurator;
}

std::shared_ptr<Velmarin::States::IStateService> Core::States() {
  EnsureStaticInitialization();
  return State().states;
}

std::shared_ptr<Velmarin::Advertisements::IAdvertsService> Core::Adverts() {
  EnsureStaticInitialization();
  return State().adverts;
}

std::shared_ptr<Velmarin::Audio::IAudioService> Core::Audio() {
  EnsureStaticInitialization();
  return State().audio;
}

std::shared_ptr<Velmarin::Assets::IAssetsService> Core::Assets() {
  EnsureStaticInitialization();
  return State().assets;
}

std::shared_ptr<Velmarin::Localization::ILocalizationService> Core::Localization() {
  EnsureStaticInitialization();
  return State().localization;
}

std::shared_ptr<Velmarin::Plugins::IPluginsService> Core::Plugins() {
  EnsureStaticInitialization();
  return State().plugins;
}

std::shared_ptr<Velmarin::Store::IStoreService> Core::Store() {
  EnsureStaticInitialization();
  return State().store;
}

std::shared_ptr<Velmarin::UI::IUIService> Core::UI() {
  EnsureStaticInitialization();
  return State().ui;
}

std::shared_ptr<Velmarin::Initialization::IRemoteConfigHandler> Core::RemoteConfigHandler() {
  EnsureStaticInitialization();
  return State().remoteConfigHandler;
}

::Engine::Scene Core::Scene() {
  EnsureStaticInitialization();
  CoreState& state = State();
  // A stored scene may have been unloaded since the last call, so both checks are repeated before
  // it is reused.
  if (state.scene.IsValid() && state.scene.IsLoaded()) return state.scene;
  const ::Engine::Scene existing = ::Engine::SceneManager::GetSceneByName(SceneName);
  state.scene = existing.IsValid() ? existing : ::Engine::SceneManager::CreateScene(std::string(SceneName));
  return state.scene;
}

void Core::Initialize(InitializeCallback callback) {
  Initializer& initializer = CoreInitializer();
  // Checked here as well as in the initializer, so that an ignored call does not raise
  // WillInitialize, an event that would have no outcome to follow it.
  if (initializer.IsInitialized() || initializer.IsInitializing()) return;
  WillInitialize.Invoke();
  initializer.Initialize([callback = std::move(callback)](bool result) {
    if (result) {
      // The state machine is told to start before the success event, so handlers of that event
      // already find it under way.
      if (const auto states = State().states) states->StartUp();
      InitializationSucceeded.Invoke();
    } else {
      // A stored remote patch that keeps the core from starting must not do so again.
      Velmarin::Config::ConfigTools::DiscardStoredPatchAfterFailedStart();
      InitializationFailed.Invoke();
    }
    if (callback) callback(result);
  });
}

void Core::Deinitialize(DeinitializeCallback callback) {
  EnsureStaticInitialization();
  WillDeinitialize.Invoke();
  State().isDeinitializing = true;
  // The rest of the stop is kept in one callable because it runs either at once or when the state
  // machine reports that it has shut down.
  auto proceed = [callback = std::move(callback)] {
    DestroySceneRootObjects();
    if (!State().initializer) return;
    // An initializer that was not started still invokes this callback, right away, so the flag is
    // cleared and Deinitialized is raised in that case too.
    State().initializer->Deinitialize(true, [callback] {
      State().isDeinitializing = false;
      Deinitialized.Invoke();
      if (callback) callback();
    });
  };
  if (const auto states = State().states) {
    // The flag is shared because copies of the callback must agree on it: a state machine that
    // reports twice would otherwise run the scene and service steps twice.
    auto called = std::make_shared<bool>(false);
    states->ShutDown([proceed, called] {
      if (std::exchange(*called, true)) return;
      proceed();
    });
  } else {
    proceed();
  }
}

void Core::ShutDown(bool clearServiceInstances, DeinitializeCallback callback) {
  Initializer& initializer = CoreInitializer();
  CoreState& state = State();
  state.isShuttingDown = true;
  WillDeinitialize.Invoke();
  state.isDeinitializing = true;
  // Both flags stay set until this callback, which may come after ShutDown has returned when a
  // service stops asynchronously.
  initializer.Deinitialize(clearServiceInstances, [callback = std::move(callback)] {
    State().isShuttingDown = false;
    State().isDeinitializing = false;
    Deinitialized.Invoke();
    if (callback) callback();
  });
}

void Core::DestroySceneRootObjects() {
  for (::Engine::GameObject* root : Scene().GetRootGameObjects()) ::Engine::Object::Destroy(root);
}

void Core::RequestBack() {
  EnsureStaticInitialization();
  if (const auto states = State().states) {
    states->ProcessBackRequest();
  } else if (const auto ui = State().ui) {
    ui->HideCurrentFocusedWindow();
  }
}

// The answer is dropped; the call matters only for the first use it triggers.
void Core::InitializeOnLoad() { (void)IsInitialized(); }

// Does not trigger the first use. The span stays valid for the life of the process, since the
// table is filled once and not resized afterwards.
std::span<const CoreProperty> Core::Properties() { return State().properties; }

void Core::ResetForTests() {
  CoreState& state = State();
  // The initializer goes first: its pending callbacks then find it gone, and none of them can
  // write to the fields cleared next. The table itself stays, as its entries point to fields that
  // remain in place.
  state.initializer.reset();
  for (const CoreProperty& property : state.properties) property.Clear();
  state.isShuttingDown = false;
  state.isDeinitializing = false;
  state.scene = {};
  state.staticState = StaticState::NotInitialized;
  WillInitialize.Clear();
  InitializationSucceeded.Clear();
  InitializationFailed.Clear();
  WillDeinitialize.Clear();
  Deinitialized.Clear();
}
