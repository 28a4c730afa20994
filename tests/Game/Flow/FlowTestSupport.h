#pragma once
// The level flow's test bench: a fresh engine, game statics, settings store (a temporary
// directory that outlives a simulated restart), analytics kept in memory, the SDK locator over
// a registry of the SDK's modules, the engine's and the game's types, a test double of the
// advertisements service (with scripted rewarded and interstitial controllers) and the
// program's review-prompt service over the simulated review component.
//
//   StartCore({.ads = true, .rateMe = true});     // Core::Initialize over the ads double
//   Ads().rewarded->BecomeReady();                 // raises Ready
//   Ads().rewarded->Finish({.success = true, .rewarded = true});

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/InterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/RewardedAdResult.h"
#include "Core/Extras/RateMe/AndroidRateMeService.h"
#include "Core/Modules/ServicesFacade/Interfaces/RateMe/IRateMeService.h"
#include "Platform/Engine/Time.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsEvent.h"
#include "tests/Game/GameTest.h"
#include "tests/Support/TempDirectory.h"

namespace FlowTesting {

using namespace Velmarin::Advertisements;

struct ShowOutcome {
  bool success = true;
  bool clicked = false;
  bool rewarded = false;
};

// One scripted ad-unit controller: records prepares and shows with the game time they came
// at, is ready when the test says, and finishes shows when the test says.
template <class Result, class ResultImpl, class Controller>
class ControllerDouble : public Controller {
 public:
  using typename Controller::PrepareCallback;
  using typename Controller::ResultCallback;

  struct Call {
    std::string placement;
    float time;
  };

  std::vector<Call> prepares;
  std::vector<Call> shows;
  bool ready = false;

  AdState State() const override { return ready ? AdState::Ready : AdState::PreInitialization; }
  System::Event<AdState>& StateChanged() override { return stateChanged_; }
  void Initialize() override {}
  void Deinitialize() override {}
  void Prepare(const std::string& placement) override { prepares.push_back({placement, Engine::Time::ScaledTime()}); }
  void Show(const std::string& placement) override { Show(ResultCallback(), placement); }
  void Prepare() override { Prepare(std::string("default")); }
  void Show() override { Show(std::string("default")); }
  std::shared_ptr<IAdUnitProvider<Result>> CurrentProvider() const override { return nullptr; }
  void Prepare(PrepareCallback callback, const std::string& placement) override {
    Prepare(placement);
    if (callback) callback(ready);
  }
  void Show(ResultCallback callback, const std::string& placement) override {
    shows.push_back({placement, Engine::Time::ScaledTime()});
    pending_.push_back(std::move(callback));
  }
  void Prepare(PrepareCallback callback) override { Prepare(std::move(callback), "default"); }
  void Show(ResultCallback callback) override { Show(std::move(callback), "default"); }
  bool IsReady() const override { return ready; }
  System::Event<bool>& AvailabilityChanged() override { return availability_; }
  std::vector<std::shared_ptr<IAdUnitProvider<Result>>> Providers() const override { return {}; }

  System::Event<>& Ready() override { return ready_; }
  System::Event<>& PrepareFailed() override { return plain_; }
  System::Event<>& WillShow() override { return plain_; }
  System::Event<>& Showing() override { return plain_; }
  System::Event<>& ShowFailed() override { return plain_; }
  System::Event<>& Clicked() override { return plain_; }
  System::Event<std::shared_ptr<Result>>& Finished() override { return finished_; }

  // The unit becomes ready and says so.
  void BecomeReady() {
    ready = true;
    ready_.Invoke();
  }
  // Ends the oldest running show with that outcome; false when none runs.
  bool Finish(ShowOutcome outcome) {
    if (pending_.empty()) return false;
    ResultCallback callback = std::move(pending_.front());
    pending_.erase(pending_.begin());
    auto result = std::make_shared<ResultImpl>(shows.empty() ? std::string("default") : shows.back().placement);
    result->SetWasSuccess(outcome.success);
    result->SetWasClicked(outcome.clicked);
    if constexpr (requires { result->SetWasRewarded(true); }) result->SetWasRewarded(outcome.rewarded);
    ready = false;
    if (callback) callback(result);
    return true;
  }
  // Ends the oldest running show without a result (a broken answer).
  bool FinishWithoutResult() {
    if (pending_.empty()) return false;
    ResultCallback callback = std::move(pending_.front());
    pending_.erase(pending_.begin());
    if (callback) callback(nullptr);
    return true;
  }
  std::size_t RunningShows() const { return pending_.size(); }

 private:
  System::Event<AdState> stateChanged_;
  System::Event<bool> availability_;
  System::Event<> ready_;
  System::Event<> plain_;
  System::Event<std::shared_ptr<Result>> finished_;
  std::vector<ResultCallback> pending_;
};

using RewardedDouble = ControllerDouble<IRewardedAdResult, RewardedAdResult, IRewardedController>;
using InterstitialDouble = ControllerDouble<IInterstitialAdResult, InterstitialAdResult, IInterstitialController>;

// The advertisements service double: one controller of each of the two formats.
class AdsServiceDouble : public Velmarin::CoreService, public virtual IAdvertisementsService {
 public:
  AdsServiceDouble();
  std::shared_ptr<RewardedDouble> rewarded;
  std::shared_ptr<InterstitialDouble> interstitial;

  System::Event<std::shared_ptr<IAdImpressionInfo>>& AdImpression() override { return impression_; }
  System::Event<bool>& FullscreenAdShown() override { return fullscreen_; }

 protected:
  void Initialize() override {}
  void Deinitialize() override {}
  std::shared_ptr<IAdUnitControllerBase> FindAdUnitController(const System::Type& resultContract) override;

 private:
  System::Event<std::shared_ptr<IAdImpressionInfo>> impression_;
  System::Event<bool> fullscreen_;
};

struct Services {
  bool ads = false;
  bool rateMe = false;
};

class FlowTest : public GameTesting::GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The registry (SDK, engine, game and the chosen doubles) and a started core.
  void StartCore(Services services);
  // The registry without starting the core (the content loader and discovery read it).
  void UseServices(Services services);

  // Restarts the process as far as the game can tell: the engine, the game's statics, the
  // SDK locator and the analytics are reset; the settings store is reopened from the same
  // directory, so only what was flushed survives.
  void SimulateRestart();

  AdsServiceDouble& Ads();
  // The program's review prompt over the simulated review component; its launches are the
  // component's requests.
  Velmarin::RateMe::AndroidRateMeService& RateMe();
  static std::size_t ReviewRequests();

  // Analytics sent so far, and only those of one kind.
  static std::vector<GameAnalyticsSDK::GameAnalyticsEvent> Sent();
  static std::vector<GameAnalyticsSDK::GameAnalyticsEvent> Sent(GameAnalyticsSDK::GameAnalyticsEvent::Kind kind);
  static std::vector<std::string> SentIds(GameAnalyticsSDK::GameAnalyticsEvent::Kind kind);

  const std::filesystem::path& StoreDirectory() const { return directory_->Path(); }

  // The player of the running level has no bullet left and its last bullet flies and is gone.
  static void ShootLastBullet();

  // Records the name of every hub event raised from now on (until the hub is reset).
  void TraceHub();
  std::size_t Raised(std::string_view eventName) const;
  std::vector<std::string> hub;

 private:
  void ResetProcessState();

  std::unique_ptr<Velmarin::Testing::TempDirectory> directory_;
  std::unique_ptr<System::TypeRegistry> registry_;
  // The content files' types: the services' registry plus the SDK's ready-made
  // cross-promotion displays (their service is not among the test's services).
  std::unique_ptr<System::TypeRegistry> contentRegistry_;
};

}  // namespace FlowTesting
