#pragma once
// Test doubles of the default selector's surroundings and a fixture: a fresh engine (virtual
// clock, task timers, the main-thread dispatcher pumped every frame), a type registry with
// the advertisements module, the selector module and the test providers, a host of the ads
// layer's settings, and a remote-configuration service that answers when the test says.
//
// - `TestProvider` (rewarded): becomes ready as its script says (at once, after a delay,
//   never, failing); its expected revenue is set by the test. `MediationProvider` may be
//   capped; `CrossPromoProvider` records its tracking parameters. Everything that happens to
//   them goes into one journal ("mediation.Prepare(level)", "crosspromo.af_sub3=no-fill").
// - `RemoteConfigDouble`: an `IFirebaseRemoteConfigService` whose initialization and fetch
//   answers come when the test calls `ReportInitialized`, `Answer` or `FailFetch`.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/Advertisements/Controllers/IAdUnitControllerHost.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ICrossPromoProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IPlacementCap.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/RewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/StateEventBase.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseRemoteConfigService.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelector.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorConfigNode.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/TypeRegistrar.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "tests/Support/CoreEnvironment.h"
#include "tests/Support/Journal.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/RemoteConfigDouble.h"

namespace Velmarin::Advertisements::QvsdkTesting {

using Velmarin::Testing::Journal;
using Velmarin::Testing::Record;
// The journal entries that contain `part`, in order.
using Velmarin::Testing::JournalWith;

enum class Script {
  ReadyAtOnce,  // Ready inside Prepare
  ReadyLater,   // Preparing, then Ready after `readySeconds` of real time
  Never,        // Preparing, then nothing
  Fails,        // PrepareFailed inside Prepare
  Throws,       // Prepare throws
};

class TestProvider : public StateEventBase, public virtual IAdUnitProvider<IRewardedAdResult> {
 public:
  explicit TestProvider(std::string name) : name_(std::move(name)) {}
  ~TestProvider() override { *alive_ = false; }

  Script script = Script::ReadyAtOnce;
  double readySeconds = 1.0;
  bool ready = false;
  double expectedRevenue = 0.0;

  std::shared_ptr<IRewardedAdResult> CurrentResult() override {
    if (!result_) result_ = std::make_shared<RewardedAdResult>("default");
    return result_;
  }
  void Initialize() override {}
  void Deinitialize() override {}
  void Prepare(const std::string& placement) override;
  void Show(const std::string& placement) override { Record(name_ + ".Show(" + placement + ")"); }
  bool IsReady() const override { return ready; }
  double ExpectedRevenue() const override { return expectedRevenue; }
  const std::string& Label() const { return name_; }

 private:
  std::string name_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<IRewardedAdResult> result_;
};

class MediationProvider : public TestProvider, public virtual IPlacementCap {
 public:
  MediationProvider() : TestProvider("mediation") {}
  bool capped = false;
  bool IsCapped(const std::string&) const override { return capped; }
};

class CrossPromoProvider : public TestProvider, public virtual ICrossPromoProvider {
 public:
  CrossPromoProvider() : TestProvider("crosspromo") {}
  void AddTrackingParameter(const std::string& key, const std::string& value) override {
    Record("crosspromo." + key + "=" + value);
  }
};

// A second mediation provider class (never chosen while a first one is in the list).
class OtherMediationProvider : public TestProvider {
 public:
  OtherMediationProvider() : TestProvider("other") {}
};

using Velmarin::Testing::RemoteConfigDouble;

// The ads layer's settings the preparations read (PrepareAsync's time-out).
class SettingsHost : public virtual IAdUnitControllerHost {
 public:
  int timeoutPrepareAfterMs = 10000;
  std::shared_ptr<ISelectorMarker> GetSelectorFor(const System::Type&) override { return nullptr; }
  bool AutoPrepareFor(const System::Type&) override { return false; }
  bool UseDummyProvidersOnDevice() override { return false; }
  bool DebugProviderStateChanges() override { return false; }
  int TimeoutPrepareAfterMs() override { return timeoutPrepareAfterMs; }
  void RaiseFullscreenAdShownEvent() override {}
  void RaiseFullscreenAdHiddenEvent() override {}
};

// Registers MediationProvider and CrossPromoProvider, in that order.
void RegisterRewardedProviders(System::TypeRegistrar& r);

using RewardedSelector = Selectors::QvsdkSelector<IRewardedAdResult>;
using Provider = RewardedSelector::Provider;

class QvsdkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A node whose rewarded entry is `settings` (none when empty).
  static std::shared_ptr<Selectors::QvsdkSelectorConfigNode> NodeWith(
      std::optional<Selectors::QvsdkSelectorAdUnitConfig> settings);
  // A rewarded selector over the node, with `remote` as the remote-configuration service.
  std::shared_ptr<RewardedSelector> MakeSelector(std::shared_ptr<Selectors::QvsdkSelectorConfigNode> node);

  // A successful show of `provider` reported to the selector.
  static void Finish(RewardedSelector& selector, const TestProvider& provider, bool success = true);
  // Runs frames until the task completed or `limitSeconds` of real time passed.
  template <class R>
  static void RunUntilDone(const System::Threading::Tasks::Task<R>& task, double limitSeconds = 300.0) {
    const double limit = Now() + limitSeconds;
    while (!task.IsCompleted() && Now() < limit) Frames(1);
  }
  static void Frames(int count);
  static void RunFor(double seconds);
  static double Now();
  std::string Dump() const;
  bool InfoContains(const std::string& line) const;
  bool InfoStartsWith(const std::string& prefix) const;

  std::shared_ptr<SettingsHost> host_;
  std::shared_ptr<RemoteConfigDouble> remote_;
  bool remoteAvailable_ = true;
  std::shared_ptr<MediationProvider> mediation_;
  std::shared_ptr<CrossPromoProvider> crossPromo_;
  Velmarin::Testing::LogCapture log_;

 private:
  Velmarin::Testing::EngineEnvironment engine_;
};

}  // namespace Velmarin::Advertisements::QvsdkTesting
