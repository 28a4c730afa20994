#pragma once
// A rewarded controller as the advertisements service makes it, with a banner-like receiver
// on the event bus and every controller event, callback and announcement written into the
// journal ("StateChanged(Ready)", "Ready", "game.Finished", "callback(...)").

#include <memory>
#include <string>

#include "Core/Modules/Advertisements/Controllers/RewardedController.h"
#include "Platform/Runtime/Format.h"
#include "tests/Core/Advertisements/Controllers/AdsTestSupport.h"

namespace Velmarin::Advertisements::Testing {

class RewardedFixture : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    banner_ = std::make_shared<TestReceiver>("banner");
    host_->receivers = {banner_};
    BeforeInitialize();
    controller_ = MakeController<Rewarded::RewardedController>();
    mediation_ = ProviderOf<MediationRewardedProvider>(*controller_);
    crossPromo_ = ProviderOf<CrossPromoRewardedProvider>(*controller_);
    ASSERT_TRUE(mediation_ && crossPromo_);
    crossPromo_->prepareScript = PrepareScript::Never;
    selector_ = host_->rewardedSelector;
    Listen();
  }
  void TearDown() override {
    controller_.reset();
    AdsTest::TearDown();
  }
  // Runs before the controller is made (settings of the host).
  virtual void BeforeInitialize() {}

  void Listen() {
    controller_->StateChanged().Add([](AdState state) { Record(System::Format("StateChanged({0})", state)); });
    controller_->Ready().Add([] { Record("Ready"); });
    controller_->PrepareFailed().Add([] { Record("PrepareFailed"); });
    controller_->WillShow().Add([] { Record("game.WillShow"); });
    controller_->Showing().Add([] { Record("Showing"); });
    controller_->ShowFailed().Add([] { Record("ShowFailed"); });
    controller_->Clicked().Add([] { Record("Clicked"); });
    controller_->Finished().Add([](const std::shared_ptr<IRewardedAdResult>& result) {
      Record(std::string("game.Finished(") + (result ? "result" : "null") + ")");
    });
    controller_->AvailabilityChanged().Add([](bool available) { Record(System::Format("Availability({0})", available)); });
  }
  // A result callback that writes what it got.
  static IAdUnitController<IRewardedAdResult>::ResultCallback Callback(std::string name) {
    return [name](std::shared_ptr<IRewardedAdResult> result) {
      Record(name + (result ? System::Format("(rewarded={0},success={1})", result->WasRewarded(), result->WasSuccess())
                            : std::string("(null)")));
    };
  }
  static IAdUnitController<IRewardedAdResult>::PrepareCallback PrepareCallback(std::string name) {
    return [name](bool prepared) { Record(System::Format("{0}({1})", name, prepared)); };
  }
  // The first automatic preparation (one frame after the start) with a provider that is
  // ready at once; the journal is cleared afterwards.
  void StartReady() {
    Frames(1);
    ASSERT_TRUE(controller_->IsReady());
    Journal().clear();
  }

  std::shared_ptr<TestReceiver> banner_;
  std::shared_ptr<Rewarded::RewardedController> controller_;
  std::shared_ptr<MediationRewardedProvider> mediation_;
  std::shared_ptr<CrossPromoRewardedProvider> crossPromo_;
  std::shared_ptr<TestSelector<IRewardedAdResult>> selector_;
};

}  // namespace Velmarin::Advertisements::Testing
