/*
 * Lets a test stand on both sides of a service: the core reaches a double through its interface,
 * while the test reads and sets the same object's public fields. A test joins the slot constants
 * it needs, passes them to StartCore, then fetches the service and casts it to the double's type.
 * Calls worth checking go into string lists in the order they were made. Interface members the
 * tests have no use for are stubs that return null, false or an empty value, or do nothing.
 */
#pragma once
// A fresh engine, dispatcher, configuration and locator per test, over a registry of the
// SDK's modules, the core's run-time services, the frame host and the doubles below. The
// doubles fill the slots that have no implementation in this build (windows, plugins, state
// machine, localization) when the test's configuration selects them.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Activity/IActivityWindow.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IPluginsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/ISystem.h"
#include "Core/Modules/ServicesFacade/Localization/ILocalizationService.h"
#include "Core/Modules/ServicesFacade/States/IStateService.h"
#include "Core/Modules/ServicesFacade/UI/IUIService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/CoreEnvironment.h"

namespace Velmarin::Tests {

using Lines = std::vector<std::string>;

// ---- Window double: records its calls; succeeds at once, keeps the outcome, or fails.
class TestActivityWindow : public UI::IActivityWindow {
 public:
  enum class Mode { Succeed, Defer, Fail };
  // Read at each call, so a test can change it between two calls; a call already kept stays kept.
  Mode mode = Mode::Succeed;
  bool visible = false;
  bool showing = false;
  bool hiding = false;
  Lines calls;

  bool IsVisible() const override { return visible; }
  // Follows visible alone, so a window whose deferred show is still running counts as both hidden
  // and showing.
  bool IsHidden() const override { return !visible; }
  bool IsShowing() const override { return showing; }
  bool IsHiding() const override { return hiding; }
  bool IsRegisteredInShowQueue() const override { return false; }
  bool IsRegisteredInHideQueue() const override { return false; }
  // Without callbacks the outcome shows only in the flags and in the call list; Run checks for
  // empty callbacks before calling them.
  void Show() override { Run("Show", true, nullptr, nullptr); }
  void Show(Callback success, Callback failure) override { Run("Show", true, success, failure); }
  // Obeys the mode like Show does. Only the recorded name differs, which is how a test sees that
  // the transition was skipped.
  void ShowWithoutTransition(Callback success, Callback failure) override {
    Run("ShowWithoutTransition", true, success, failure);
  }
  void Hide() override { Run("Hide", false, nullptr, nullptr); }
  void Hide(Callback success, Callback failure) override { Run("Hide", false, success, failure); }
  void HideWithoutTransition(Callback success, Callback failure) override {
    Run("HideWithoutTransition", false, success, failure);
  }

  // Ends a kept show or hide.
  void Complete();
  // Ends it with the failure callback instead; the success callback is dropped without being
  // called.
  void FailPending();
  // Looks at the success callback only: a deferred Show() without callbacks gives false here
  // although showing is true.
  bool HasPending() const { return static_cast<bool>(pendingSuccess_); }

 private:
  // The show argument is the visibility to reach: true for the show calls, false for the hide
  // calls.
  void Run(const std::string& call, bool show, Callback success, Callback failure);
  Callback pendingSuccess_, pendingFailure_;
  // The visibility Complete will set. A deferred Hide of a visible window stores false here, and
  // visible stays true until Complete.
  bool pendingShow_ = false;
};

class TestUIService : public CoreService, public virtual UI::IUIService {
 public:
  // Both lookups hand out this one object, so what a test sets on it is what the code under test
  // meets.
  std::shared_ptr<TestActivityWindow> window = std::make_shared<TestActivityWindow>();
  // Set to false, it makes both lookups return null, as if the window did not exist.
  bool hasWindow = true;
  std::shared_ptr<UI::IUIElement> GetWindow(const std::string& key) override {
    // Any key other than "activity" gives null.
    return hasWindow && key == "activity" ? window : nullptr;
  }
  std::shared_ptr<UI::IUIElement> GetCurrentFocusedWindow() override { return nullptr; }
  void HideCurrentFocusedWindow() override {}

 protected:
  void Initialize() override {}
  void Deinitialize() override {}
  std::shared_ptr<UI::IUIElement> FindWindow(const System::Type& type) override {
    // Compares the addresses of the type objects, so only a request for IActivityWindow itself
    // matches; a class derived from it gives null.
    return hasWindow && &type == &System::Type::Of<UI::IActivityWindow>() ? window : nullptr;
  }
};

// ---- Plugins double: only the device part, with its touch events.
class TestSystem : public Plugins::ISystem {
 public:
  // The accessors hand out the public events below, so a test plays the device by invoking, for
  // example, enable or back.
  System::Event<>& EnableAllTouches() override { return enable; }
  System::Event<>& DisableAllTouches() override { return disable; }
  System::Event<>& BackFromBackground() override { return back; }
  System::Event<std::string>& StartWithShortcutItem() override { return shortcut; }
  void Initialize() override {}
  void Deinitialize() override {}
  void CopyToClipboard(const std::string&) override {}
  std::string GetDeviceLocalization() const override { return {}; }
  std::string GetDeviceLanguage() const override { return {}; }
  std::string GetDeviceTypeString() const override { return {}; }
  void Vibrate() override {}
  void Vibrate(Plugins::VibrationLevel) override {}
  void EnableOnDemandVibration() override {}
  void DisableOnDemandVibration() override {}
  bool IsOnDemandVibrationEnabled() const override { return false; }
  System::Event<> enable, disable, back;
  System::Event<std::string> shortcut;
};

class TestPluginsService : public CoreService, public virtual Plugins::IPluginsService {
 public:
  std::shared_ptr<TestSystem> system = std::make_shared<TestSystem>();
  Plugins::GameState GameState() const override { return {}; }
  // Parts without a double are null; callers have to cope with that or ask for System only.
  std::shared_ptr<Plugins::IAds> Ads() const override { return nullptr; }
  std::shared_ptr<Plugins::IStoreNative> Store() const override { return nullptr; }
  std::shared_ptr<Plugins::ISocial> Social() const override { return nullptr; }
  std::shared_ptr<Plugins::ISystem> System() const override { return system; }
  std::shared_ptr<Plugins::IPushNotification> PushNotification() const override { return nullptr; }
  std::shared_ptr<Plugins::ILocalNotification> LocalNotification() const override { return nullptr; }
  std::shared_ptr<Plugins::ITracking> Tracking() const override { return nullptr; }
  std::shared_ptr<Plugins::IConfig> Config() const override { return nullptr; }
  std::shared_ptr<Plugins::IGameServices> GameServices() const override { return nullptr; }
  std::shared_ptr<Plugins::Privacy::IPrivacy> Privacy() const override { return nullptr; }
  // Ignored: GameState keeps returning its value-initialized result.
  void SetGameState(Plugins::GameState) override {}
  ::System::Event<>& Initialized() override { return initialized_; }
  ::System::Event<>& ResetInapps() override { return initialized_; }

 protected:
  void Initialize() override {}
  void Deinitialize() override {}

 private:
  ::System::Event<> initialized_;
};

// ---- State-machine double: the test drives its flags and switches.
class TestState : public States::IState {
 public:
  explicit TestState(std::string id) : id_(std::move(id)) {}
  std::string Identifier() const override { return id_; }
  // SwitchTo does not raise this event. A test that needs it invokes it on the state itself.
  System::Event<std::shared_ptr<States::IState>>& Exited() override { return exited_; }

 private:
  std::string id_;
  System::Event<std::shared_ptr<States::IState>> exited_;
};

class TestStateService : public CoreService, public virtual States::IStateService {
 public:
  // Nothing in the double changes shuttingDown or switching, and only FinishStartUp sets started,
  // so a test can put the machine into any combination.
  bool started = false;
  bool shuttingDown = false;
  bool switching = false;
  // Holds EnterState, ExitState and StartUp; ShutDown and ProcessBackRequest leave no entry.
  Lines calls;
  std::shared_ptr<States::IState> active;

  bool IsStarted() const override { return started; }
  bool IsShuttingDown() const override { return shuttingDown; }
  bool IsSwitchingState() const override { return switching; }
  System::Event<>& StartSucceeded() override { return startSucceeded_; }
  System::Event<std::shared_ptr<States::IState>, std::shared_ptr<States::IState>>& ActiveStateChanged() override {
    return changed_;
  }
  // Only recorded: the active state stays as it is until the test calls SwitchTo, which lets a
  // test look at the time between request and change.
  void EnterState(const std::string& id) override { calls.push_back("EnterState " + id); }
  // A null state is accepted and recorded as "ExitState none".
  void ExitState(std::shared_ptr<States::IState> state) override {
    calls.push_back("ExitState " + (state ? state->Identifier() : std::string("none")));
  }
  // The core's outcome step starts the machine after a successful start.
  void StartUp() override { calls.push_back("StartUp"); }
  // Finishes within the call, so the callback must not be empty: calling an empty std::function
  // throws.
  void ShutDown(std::function<void()> callback) override { callback(); }
  void ProcessBackRequest() override {}

  // The machine has started: raises StartSucceeded.
  void FinishStartUp();
  // The active state becomes `next` (ActiveStateChanged with the previous one).
  void SwitchTo(std::shared_ptr<States::IState> next);

 protected:
  void Initialize() override {}
  void Deinitialize() override {}

 private:
  System::Event<> startSucceeded_;
  System::Event<std::shared_ptr<States::IState>, std::shared_ptr<States::IState>> changed_;
};

// ---- Localization double: texts by key; unknown keys give "#key".
class TestLocalizationService : public CoreService, public virtual Localization::ILocalizationService {
 public:
  // Empty at first, so each key is unknown until the test fills the map. It is read at each
  // lookup, so later changes take effect.
  std::map<std::string, std::string> texts;
  // Entries hold the method and its key or language; format parameters are not recorded.
  Lines calls;
  std::string GetString(const std::string& key) override;
  std::string GetStringFormat(const std::string& key, const std::vector<std::string>& parameters) override;
  bool TryGetString(const std::string& key, std::string& value) override;
  // The texts do not change with the language.
  void SetActiveLanguage(const std::string& language) override { calls.push_back("SetActiveLanguage " + language); }

 protected:
  void Initialize() override {}
  void Deinitialize() override {}
};

// ---- Fixture

// The slot entries that select the doubles ("uiModuleType": ...).
inline constexpr const char* UiSlot = R"("uiModuleType":"Velmarin.Tests.TestUIService")";
// Each constant is a single JSON member without a comma, so several are joined with "," before
// they go to StartCore. The type name has to match the one given in RegisterDoubles.
inline constexpr const char* PluginsSlot = R"("pluginsServiceType":"Velmarin.Tests.TestPluginsService")";
inline constexpr const char* StatesSlot = R"("stateServiceType":"Velmarin.Tests.TestStateService")";
inline constexpr const char* LocalizationSlot = R"("localizationServiceType":"Velmarin.Tests.TestLocalizationService")";

// SetUp does not start the core. Each test calls StartCore itself, so it can choose the
// configuration and prepare scenes first.
class CoreServicesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The configuration text: the slot entries (comma-separated), further nodes (a JSON
  // object's members) and the diagnostics switch.
  static std::string ConfigText(const std::string& slots, const std::string& nodes = "", bool throwExceptions = true);
  // Ships the configuration and starts the core; fails the test when the start fails.
  void StartCore(const std::string& slots = "", const std::string& nodes = "", bool throwExceptions = true);

  // Asks the core at each call and keeps nothing, so after a restart the answer comes from the new
  // core.
  template <class T>
  static std::shared_ptr<T> Service() {
    return Core::GetService<T>();
  }

  // The leading colons matter: inside Velmarin a plain Engine would find Velmarin::Engine where
  // that is declared.
  Lines Infos() const { return log.Messages(::Engine::LogType::Log); }
  // Passes through a filter of the test support, unlike the other two, which return the plain list
  // for their type.
  Lines Warnings() const { return Velmarin::Testing::WarningsBesidesDigest(log); }
  Lines Errors() const { return log.Messages(::Engine::LogType::Error); }

  // Declared before core_, so it is built first and destroyed last, and still exists while the
  // environment is being destroyed.
  Velmarin::Testing::LogCapture log;

 private:
  Velmarin::Testing::CoreEnvironment core_;
};

}  // namespace Velmarin::Tests
