#pragma once
// Test doubles of the ads layer and a fixture that gives every test a fresh engine (virtual
// clock, task timers, main-thread dispatcher pumped at the end of every frame), a type
// registry with the advertisements contracts and controllers plus the test providers, and a
// test host in place of the advertisements service.
//
// - Providers (`ScriptedProvider`): registered classes the controllers discover and create;
//   each follows a prepare script (ready at once, after a delay, never, failing, throwing)
//   and reports whatever the test tells it (`Report`). What happens to them goes into one
//   journal ("MediationRewardedProvider.Prepare(initialPlacement)").
// - `TestSelector<T>`: scriptable choice (the first ready provider, else the first one
//   prepared with PrepareAsync; or the first one as is; or waiting on a gate; or throwing).
// - `TestHost`: the unit's selector, settings and the fullscreen announcements over a real
//   AdEventBus whose receivers are `TestReceiver`s.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/Advertisements/Controllers/AdUnitController.h"
#include "Core/Modules/Advertisements/Controllers/IAdUnitControllerHost.h"
#include "Core/Modules/Advertisements/Events/AdEventBus.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/FullscreenAdHiddenEvent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/FullscreenAdShownEvent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/IAdEventHandler.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ICrossPromoProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IDummyProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ISelector.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/InterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/RewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/StateEventBase.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "tests/Support/CoreEnvironment.h"
#include "tests/Support/FrameHostStub.h"
#include "tests/Support/Journal.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Advertisements::Testing {

// ---- Journal

using Velmarin::Testing::Journal;
using Velmarin::Testing::Record;
// The journal entries that contain `part`, in order.
using Velmarin::Testing::JournalWith;

// Every captured line, one per line (for failure messages).
std::string Dump(const Velmarin::Testing::LogCapture& log);

// ---- Providers

enum class PrepareScript {
  ReadyAtOnce,      // Ready inside Prepare
  ReadyAfterDelay,  // Preparing, then Ready after `readyDelaySeconds` of real time
  Never,            // Preparing, then nothing
  Fails,            // PrepareFailed inside Prepare
  Throws,           // Prepare throws InvalidOperationException("prepare exploded")
  ReportsHidden,    // reports Hidden (neither ready nor failed) inside Prepare
};

template <class TResult, class TResultClass>
class ScriptedProvider : public StateEventBase, public virtual IAdUnitProvider<TResult> {
 public:
  ScriptedProvider() = default;
  ~ScriptedProvider() override { *alive_ = false; }

  PrepareScript prepareScript = PrepareScript::ReadyAtOnce;
  double readyDelaySeconds = 1.0;
  bool ready = false;
  int prepareCalls = 0;
  int showCalls = 0;
  bool initialized = false;
  std::string lastShowPlacement;

  std::string Name() const { return std::string(GetType().Name()); }

  std::shared_ptr<TResult> CurrentResult() override {
    if (!result_) result_ = std::make_shared<TResultClass>(lastShowPlacement);
    return result_;
  }
  std::shared_ptr<TResultClass> Result() const { return result_; }
  void Initialize() override {
    initialized = true;
    Record(Name() + ".Initialize");
  }
  void Deinitialize() override { Record(Name() + ".Deinitialize"); }
  void Prepare(const std::string& placement) override;
  void Show(const std::string& placement) override {
    ++showCalls;
    lastShowPlacement = placement;
    result_ = std::make_shared<TResultClass>(placement);
    ready = false;
    Record(Name() + ".Show(" + placement + ")");
  }
  bool IsReady() const override { return ready; }
  double ExpectedRevenue() const override { return 0; }

  // Reports a state as the provider's outside events would (any thread).
  void Report(AdState state) {
    if (state == AdState::Ready) ready = true;
    SetState(state);
  }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<TResultClass> result_;
};

// Two rewarded providers (the mediation one first in registry order), a cross-promotion one,
// a dummy one, one whose Initialize throws, and one interstitial provider.
class MediationRewardedProvider : public ScriptedProvider<IRewardedAdResult, RewardedAdResult> {};
class CrossPromoRewardedProvider : public ScriptedProvider<IRewardedAdResult, RewardedAdResult>,
                                   public virtual ICrossPromoProvider {
 public:
  void AddTrackingParameter(const std::string& key, const std::string& value) override {
    Record("CrossPromoRewardedProvider.AddTrackingParameter(" + key + "," + value + ")");
  }
};
class DummyRewardedProvider : public ScriptedProvider<IRewardedAdResult, RewardedAdResult>,
                              public virtual IDummyProvider {};
class BrokenRewardedProvider : public ScriptedProvider<IRewardedAdResult, RewardedAdResult> {
 public:
  void Initialize() override { throw System::InvalidOperationException("cannot start"); }
};
class MediationInterstitialProvider : public ScriptedProvider<IInterstitialAdResult, InterstitialAdResult> {};

// ---- Selector

enum class SelectScript {
  FirstReadyElsePrepareFirst,  // the first ready provider, else PrepareAsync of the first
  FirstAsIs,                   // the first provider, whatever its state
  Gate,                        // waits for `gate` (or the token), then the first provider
  Throws,                      // throws InvalidOperationException("selector exploded")
  None,                        // null
};

template <class T>
class TestSelector : public virtual ISelector<T> {
 public:
  using Provider = typename ISelector<T>::Provider;

  SelectScript script = SelectScript::FirstReadyElsePrepareFirst;
  System::Threading::Tasks::TaskCompletionSource<bool> gate;
  int selections = 0;
  std::vector<bool> immediates;
  std::vector<System::Threading::CancellationToken> tokens;
  std::vector<std::shared_ptr<T>> finishedResults;

  System::Threading::Tasks::Task<Provider> SelectProvider(std::vector<Provider> providers, std::string placement,
                                                          bool immediate,
                                                          System::Threading::CancellationToken token) override;
  void OnFinished(std::shared_ptr<T> result) override {
    finishedResults.push_back(result);
    Record("selector.OnFinished");
  }
};

// ---- Event bus receiver (a banner-like controller)

class TestReceiver : public virtual IAdUnitControllerBase,
                     public virtual IAdEventHandler<FullscreenAdShownEvent>,
                     public virtual IAdEventHandler<FullscreenAdHiddenEvent> {
 public:
  explicit TestReceiver(std::string name) : name_(std::move(name)) {}
  bool throwOnEvents = false;
  std::vector<const void*> instances;

  void OnAdEvent(const FullscreenAdShownEvent& adEvent) override;
  void OnAdEvent(const FullscreenAdHiddenEvent& adEvent) override;

  AdState State() const override { return AdState::Default; }
  System::Event<AdState>& StateChanged() override { return stateChanged_; }
  void Initialize() override {}
  void Deinitialize() override {}
  void Prepare(const std::string&) override {}
  void Show(const std::string&) override {}
  void Prepare() override {}
  void Show() override {}

 private:
  std::string name_;
  System::Event<AdState> stateChanged_;
};

// ---- Host

class TestHost : public virtual IAdUnitControllerHost {
 public:
  TestHost() = default;

  // Creates the selector of a unit; by default a TestSelector of that unit, kept in
  // `rewardedSelector` / `interstitialSelector`.
  std::function<std::shared_ptr<ISelectorMarker>(const System::Type&)> selectorFactory;
  std::shared_ptr<TestSelector<IRewardedAdResult>> rewardedSelector = std::make_shared<TestSelector<IRewardedAdResult>>();
  std::shared_ptr<TestSelector<IInterstitialAdResult>> interstitialSelector =
      std::make_shared<TestSelector<IInterstitialAdResult>>();
  bool autoPrepare = true;
  bool useDummyProviders = false;
  bool debugProviderStateChanges = false;
  int timeoutPrepareAfterMs = 10000;
  std::vector<std::shared_ptr<IAdUnitControllerBase>> receivers;
  AdEventBus bus{[this] { return receivers; }};
  System::Event<bool> fullscreenAdShown;

  std::shared_ptr<ISelectorMarker> GetSelectorFor(const System::Type& resultContract) override;
  bool AutoPrepareFor(const System::Type&) override { return autoPrepare; }
  bool UseDummyProvidersOnDevice() override { return useDummyProviders; }
  bool DebugProviderStateChanges() override { return debugProviderStateChanges; }
  int TimeoutPrepareAfterMs() override { return timeoutPrepareAfterMs; }
  void RaiseFullscreenAdShownEvent() override;
  void RaiseFullscreenAdHiddenEvent() override;
};

// A frame host whose application events (pause, focus, quit) the test raises.
class RaisingFrameHost : public Velmarin::Testing::FrameHostStub<CoreService> {
 protected:
  void Initialize() override {}
  void Deinitialize() override {}
};

// ---- Fixture

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates a controller and initializes it, as the advertisements service does.
  template <class C>
  std::shared_ptr<C> MakeController() {
    auto controller = std::make_shared<C>();
    controller->Initialize();
    return controller;
  }
  template <class P, class C>
  static std::shared_ptr<P> ProviderOf(const C& controller) {
    for (const auto& provider : controller.Providers()) {
      if (auto typed = std::dynamic_pointer_cast<P>(provider)) return typed;
    }
    return nullptr;
  }
  static void Frames(int count);
  // Runs frames for `seconds` of real (unscaled) time.
  static void RunFor(double seconds);
  static double Now();

  std::shared_ptr<TestHost> host_;
  Velmarin::Testing::LogCapture log_;

 private:
  Velmarin::Testing::EngineEnvironment engine_;
};

// ---- Implementation of the templates

template <class TResult, class TResultClass>
void ScriptedProvider<TResult, TResultClass>::Prepare(const std::string& placement) {
  ++prepareCalls;
  Record(Name() + ".Prepare(" + placement + ")");
  switch (prepareScript) {
    case PrepareScript::ReadyAtOnce:
      ready = true;
      SetState(AdState::Ready);
      break;
    case PrepareScript::ReadyAfterDelay: {
      SetState(AdState::Preparing);
      auto later = [](ScriptedProvider* self, std::weak_ptr<bool> weakAlive,
                      double seconds) -> System::Threading::Tasks::Task<void> {
        co_await System::Threading::Tasks::Delay(std::chrono::duration<double>(seconds));
        const auto living = weakAlive.lock();
        if (!living || !*living) co_return;
        self->ready = true;
        self->SetState(AdState::Ready);
      };
      later(this, std::weak_ptr<bool>(alive_), readyDelaySeconds).Forget();
      break;
    }
    case PrepareScript::Never:
      SetState(AdState::Preparing);
      break;
    case PrepareScript::Fails:
      SetState(AdState::PrepareFailed);
      break;
    case PrepareScript::Throws:
      throw System::InvalidOperationException("prepare exploded");
    case PrepareScript::ReportsHidden:
      SetState(AdState::Hidden);
      break;
  }
}

template <class T>
System::Threading::Tasks::Task<typename TestSelector<T>::Provider> TestSelector<T>::SelectProvider(
    std::vector<Provider> providers, std::string placement, bool immediate, System::Threading::CancellationToken token) {
  ++selections;
  immediates.push_back(immediate);
  tokens.push_back(token);
  Record(std::string("selector.SelectProvider(") + placement + (immediate ? ",immediate)" : ")"));
  switch (script) {
    case SelectScript::FirstReadyElsePrepareFirst: {
      for (const Provider& provider : providers) {
        if (provider->IsReady()) co_return provider;
      }
      if (providers.empty()) co_return nullptr;
      co_return co_await AdvertisementsExtensions::PrepareAsync<T>(providers.front(), placement, token);
    }
    case SelectScript::FirstAsIs:
      co_return providers.empty() ? nullptr : providers.front();
    case SelectScript::Gate: {
      const System::Threading::Tasks::Task<bool> opened = gate.GetTask();
      try {
        co_await opened.WaitAsync(token);
      } catch (const System::OperationCanceledException&) {
        co_return nullptr;
      }
      co_return providers.empty() ? nullptr : providers.front();
    }
    case SelectScript::Throws:
      throw System::InvalidOperationException("selector exploded");
    case SelectScript::None:
      co_return nullptr;
  }
  co_return nullptr;
}

}  // namespace Velmarin::Advertisements::Testing
