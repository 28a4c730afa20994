/*
 * Plays out scripted rewarded ad providers and builds the world each selector test runs in. SetUp
 * starts the engine, then the type registry, then installs the settings host and creates fresh
 * providers; TearDown lets pending work finish before undoing this. Provider calls and finished
 * shows are simulated here, while time moves only as tests run frames. Providers write to a
 * journal shared between tests, so it is cleared at both ends.
 */
#include "tests/Core/QvsdkSelector/QvsdkTestSupport.h"

#include "Core/Modules/Advertisements/AdvertisementsTypes.h"
#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/ServicesFacadeCore/Registration/ServicesFacadeTypes.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorTypes.h"
#include "Platform/Engine/EngineTimers.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/Tasks/Delay.h"

namespace Velmarin::Advertisements::QvsdkTesting {

void TestProvider::Prepare(const std::string& placement) {
  // Recorded before the script runs, so the journal holds the call even when Prepare throws.
  Record(name_ + ".Prepare(" + placement + ")");
  switch (script) {
    case Script::ReadyAtOnce:
      ready = true;
      SetState(AdState::Ready);
      break;
    case Script::ReadyLater: {
      SetState(AdState::Preparing);
      // The coroutine takes its values as parameters, which are copied into its frame. Captures
      // would live in the lambda object, which is gone once this case ends, before the delay does.
      auto later = [](TestProvider* self, std::weak_ptr<bool> alive, double seconds) -> System::Threading::Tasks::Task<void> {
        co_await System::Threading::Tasks::Delay(std::chrono::duration<double>(seconds));
        const auto living = alive.lock();
        // The provider may be destroyed during the delay, so `self` is touched only after the flag
        // proves it alive. If `ready` was set meanwhile, Ready is not raised again.
        if (!living || !*living || self->ready) co_return;
        self->ready = true;
        self->SetState(AdState::Ready);
      };
      later(this, std::weak_ptr<bool>(alive_), readySeconds).Forget();
      break;
    }
    // Like Fails and Throws, this leaves `ready` as it was: true from an earlier Prepare stays
    // true.
    case Script::Never:
      SetState(AdState::Preparing);
      break;
    case Script::Fails:
      SetState(AdState::PrepareFailed);
      break;
    case Script::Throws:
      throw System::InvalidOperationException("prepare exploded");
  }
}

void RegisterRewardedProviders(System::TypeRegistrar& r) {
  r.Class<MediationProvider>("Velmarin.Tests.Qvsdk.MediationProvider")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IRewardedAdResult>, IPlacementCap>();
  r.Class<CrossPromoProvider>("Velmarin.Tests.Qvsdk.CrossPromoProvider")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IRewardedAdResult>, ICrossPromoProvider>();
}

namespace {

void RegisterTestTypes(System::TypeRegistrar& r) {
  RegisterRewardedProviders(r);
  r.Class<OtherMediationProvider>("Velmarin.Tests.Qvsdk.OtherMediationProvider")
      .Base<StateEventBase>()
      .Implements<IAdUnitProvider<IRewardedAdResult>>();
}

}  // namespace

void QvsdkTest::SetUp() {
  engine_.SetUp(Velmarin::Testing::EngineEnvironment::Dispatcher::PumpedEachFrame, 1.0 / 20.0);
  engine_.UseRegistry(Velmarin::Testing::SdkModules({
                          {Advertisements::ModuleName, &Advertisements::RegisterTypes},
                          {Selectors::QvsdkModuleName, &Selectors::RegisterQvsdkSelectorTypes},
                          {"Velmarin.Tests.Qvsdk", &RegisterTestTypes},
                      }),
                      /*checkLoaded=*/true);
  // A fatal assertion in a helper returns only from that helper, so SetUp has to stop itself here.
  if (HasFatalFailure()) return;
  Journal().clear();
  host_ = std::make_shared<SettingsHost>();
  AdUnitControllerHost::Install(host_);
  remote_ = std::make_shared<RemoteConfigDouble>();
  mediation_ = std::make_shared<MediationProvider>();
  crossPromo_ = std::make_shared<CrossPromoProvider>();
  // The dispatcher has been pumped once, as in a running game.
  Frames(1);
  // Drops start-up messages, so log checks see only what the test causes.
  log_.Clear();
}

void QvsdkTest::TearDown() {
  // Preparations still running end (their time-outs) before the engine goes.
  RunFor(30.0);
  // Preparations read their time-out from the host, so it stays installed during the run above.
  // Those 30 seconds outlast the default 10000 ms.
  AdUnitControllerHost::Install({});
  host_.reset();
  engine_.TearDown();
  Journal().clear();
}

std::shared_ptr<Selectors::QvsdkSelectorConfigNode> QvsdkTest::NodeWith(
    std::optional<Selectors::QvsdkSelectorAdUnitConfig> settings) {
  auto node = std::make_shared<Selectors::QvsdkSelectorConfigNode>();
  if (settings) {
    auto entry = std::make_shared<Selectors::QvsdkSelectorAdUnitConfig>();
    *entry = *settings;
    node->rewardedVideoConfiguration = entry;
  }
  return node;
}

std::shared_ptr<RewardedSelector> QvsdkTest::MakeSelector(std::shared_ptr<Selectors::QvsdkSelectorConfigNode> node) {
  // The service is looked up at each call, so a test can flip `remoteAvailable_` after creating
  // the selector. The lambda holds `this`, so it must not be called after the fixture is gone.
  return std::make_shared<RewardedSelector>(std::move(node), [this]() -> std::shared_ptr<Firebase::IFirebaseRemoteConfigService> {
    if (!remoteAvailable_) return nullptr;
    return remote_;
  });
}

// Reports a new result directly; Show is not called, so the journal gets no entry.
void QvsdkTest::Finish(RewardedSelector& selector, const TestProvider& provider, bool success) {
  auto result = std::make_shared<RewardedAdResult>("default");
  result->SetWasSuccess(success);
  result->SetProviderType(&provider.GetType());
  selector.OnFinished(result);
}

void QvsdkTest::Frames(int count) { ::Engine::Player::RunFrames(count); }

void QvsdkTest::RunFor(double seconds) { ::Engine::Player::RunFor(seconds); }

// RunUntilDone measures its limit on this clock, which must advance with Frames for an unfinished
// task to time out.
double QvsdkTest::Now() { return ::Engine::Time::RealtimeSinceStartupAsDouble(); }

std::string QvsdkTest::Dump() const {
  std::string text;
  for (const auto& message : log_.Messages()) text += message + "\n";
  return text;
}

bool QvsdkTest::InfoContains(const std::string& line) const { return log_.Contains(::Engine::LogType::Log, line); }

bool QvsdkTest::InfoStartsWith(const std::string& prefix) const {
  for (const auto& message : log_.Messages(::Engine::LogType::Log)) {
    // Searching back from position 0 tests only the start: "ab" matches "abc" but not "cab".
    if (message.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

}  // namespace Velmarin::Advertisements::QvsdkTesting
