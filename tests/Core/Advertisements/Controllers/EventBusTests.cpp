// The advertisements event bus and the fullscreen controllers that announce their ads on it.

#include "Core/Modules/Advertisements/Controllers/AppOpenAdsController.h"
#include "Core/Modules/Advertisements/Controllers/InterstitialController.h"
#include "Core/Modules/Advertisements/Events/AdEventBus.h"
#include "tests/Core/Advertisements/Controllers/AdsTestSupport.h"

namespace Velmarin::Advertisements::Testing {
namespace {

using Strings = std::vector<std::string>;

// The bus gets its receivers through a callback that reads controllers_ when the bus asks for
// them, so a test can fill the vector after the bus has been built. Journal() outlives a single
// test, which is why it is cleared on both sides: a leftover entry would break the exact
// comparisons below.
class AdEventBusTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  void TearDown() override { Journal().clear(); }

  std::vector<std::shared_ptr<IAdUnitControllerBase>> controllers_;
  AdEventBus bus_{[this] { return controllers_; }};
  Velmarin::Testing::LogCapture log_;
};

// Two raises must deliver the same event object. Each receiver stores the address it was given,
// and both addresses have to equal the one the bus returns afterwards. The journal proves the
// order: banner before moreGames in both rounds, as in controllers_.
TEST_F(AdEventBusTest, EveryRaisePassesTheOneInstanceToTheReceiversInTheirOrder) {
  auto banner = std::make_shared<TestReceiver>("banner");
  auto moreGames = std::make_shared<TestReceiver>("moreGames");
  // A controller that does not receive ad events is passed over.
  controllers_ = {banner, std::make_shared<AppOpenAdsController>(), moreGames};
  // Asking for the instance does not create it; it stays null until the first raise.
  EXPECT_EQ(bus_.Instance<FullscreenAdShownEvent>(), nullptr);
  bus_.Raise<FullscreenAdShownEvent>();
  bus_.Raise<FullscreenAdShownEvent>();
  EXPECT_EQ(Journal(), (Strings{"banner.OnAdEvent(FullscreenAdShownEvent)", "moreGames.OnAdEvent(FullscreenAdShownEvent)",
                                "banner.OnAdEvent(FullscreenAdShownEvent)", "moreGames.OnAdEvent(FullscreenAdShownEvent)"}));
  const void* instance = bus_.Instance<FullscreenAdShownEvent>().get();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(banner->instances, (std::vector<const void*>{instance, instance}));
  EXPECT_EQ(moreGames->instances, (std::vector<const void*>{instance, instance}));
  // Three controllers were offered but only two receive ad events, so the count is 2.
  EXPECT_EQ(bus_.ReceiverCount<FullscreenAdShownEvent>(), 2u);
}

// The receiver list is kept per event type. The late receiver misses the second Shown event
// because that type's list was built at its first raise, yet it gets the Hidden event, whose list
// is built after it joined.
TEST_F(AdEventBusTest, TheReceiversOfAnEventTypeAreFixedByItsFirstRaise) {
  auto banner = std::make_shared<TestReceiver>("banner");
  controllers_ = {banner};
  bus_.Raise<FullscreenAdShownEvent>();
  auto late = std::make_shared<TestReceiver>("late");
  controllers_.push_back(late);
  bus_.Raise<FullscreenAdShownEvent>();
  bus_.Raise<FullscreenAdHiddenEvent>();  // first raise of this type: the late one is there
  EXPECT_EQ(JournalWith("late"), (Strings{"late.OnAdEvent(FullscreenAdHiddenEvent)"}));
  // Two Shown events and one Hidden event make three entries.
  EXPECT_EQ(JournalWith("banner").size(), 3u);
  // The two instances have different static types, so they are compared as plain addresses.
  EXPECT_NE(static_cast<const void*>(bus_.Instance<FullscreenAdHiddenEvent>().get()),
            static_cast<const void*>(bus_.Instance<FullscreenAdShownEvent>().get()));
}

// The throwing receiver stands first in the list, so the entry from moreGames shows that the loop
// goes on after the exception. The log line must name the event type and carry the exception's
// message.
TEST_F(AdEventBusTest, AThrowingReceiverIsLoggedAndTheOthersStillRun) {
  auto banner = std::make_shared<TestReceiver>("banner");
  auto moreGames = std::make_shared<TestReceiver>("moreGames");
  banner->throwOnEvents = true;
  controllers_ = {banner, moreGames};
  EXPECT_NO_THROW(bus_.Raise<FullscreenAdHiddenEvent>());
  EXPECT_EQ(JournalWith("moreGames").size(), 1u);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Error,
                            "[Advertisements:AdEventBus] Exception in a receiver of FullscreenAdHiddenEvent: receiver "
                            "exploded"));
}

// ---- The fullscreen controllers' announcements

class FullscreenControllerTest : public AdsTest {};

// One show is announced on two channels, the host's fullscreenAdShown signal and the event bus.
// Showing gives true and a Shown event, Finished gives false and a Hidden event, so two rounds
// leave four entries on each.
TEST_F(FullscreenControllerTest, AnInterstitialShowReportsFullscreenTrueThenFalseOncePerShow) {
  auto banner = std::make_shared<TestReceiver>("banner");
  host_->receivers = {banner};
  std::vector<bool> fullscreen;
  host_->fullscreenAdShown.Add([&fullscreen](bool shown) { fullscreen.push_back(shown); });
  auto controller = MakeController<InterstitialController>();
  auto provider = ProviderOf<MediationInterstitialProvider>(*controller);
  ASSERT_TRUE(provider);
  // The first automatic preparation waits for the next frame; without this frame the controller
  // would not be ready.
  Frames(1);
  ASSERT_TRUE(controller->IsReady());
  for (int show = 0; show < 2; ++show) {
    controller->Show("level_end");
    provider->Report(AdState::Showing);
    provider->Report(AdState::Finished);
    RunFor(0.2);  // prepared again
  }
  EXPECT_EQ(fullscreen, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(JournalWith("banner"),
            (Strings{"banner.OnAdEvent(FullscreenAdShownEvent)", "banner.OnAdEvent(FullscreenAdHiddenEvent)",
                     "banner.OnAdEvent(FullscreenAdShownEvent)", "banner.OnAdEvent(FullscreenAdHiddenEvent)"}));
  controller.reset();
}

// The selector answers with no provider, so the show never starts. Neither true nor false may be
// signalled, since a false without its true would tell listeners of an end that had no beginning.
TEST_F(FullscreenControllerTest, AShowThatEndsWithoutProviderAnnouncesNoEnd) {
  std::vector<bool> fullscreen;
  host_->fullscreenAdShown.Add([&fullscreen](bool shown) { fullscreen.push_back(shown); });
  host_->interstitialSelector->script = SelectScript::None;
  auto controller = MakeController<InterstitialController>();
  controller->Show();
  Frames(2);
  EXPECT_TRUE(fullscreen.empty());
  controller.reset();
}

// Unlike the interstitial controller, this one attaches no announcing listeners, so its Finished
// event has none at all after creation.
TEST_F(FullscreenControllerTest, TheAppOpenControllerAnnouncesNothing) {
  auto controller = MakeController<AppOpenAdsController>();
  EXPECT_EQ(controller->WillShow().Count(), 1u);  // only the controller's own first listener
  EXPECT_EQ(controller->Finished().Count(), 0u);
}

// The announcement is made while the show is being ended. Its exception must be caught there, or
// the caller of Show would never get an answer.
TEST_F(FullscreenControllerTest, AFailingAnnouncementOfTheEndIsLoggedAndTheShowStillEnds) {
  class ThrowingHost : public TestHost {
   public:
    void RaiseFullscreenAdHiddenEvent() override { throw System::InvalidOperationException("service gone"); }
  };
  auto throwing = std::make_shared<ThrowingHost>();
  host_ = throwing;
  // The throwing host is installed before the controller is made, so that the controller's
  // announcements reach the override.
  AdUnitControllerHost::Install(host_);
  auto controller = MakeController<InterstitialController>();
  auto provider = ProviderOf<MediationInterstitialProvider>(*controller);
  Frames(1);
  bool answered = false;
  controller->Show([&answered](std::shared_ptr<IInterstitialAdResult>) { answered = true; }, "p");
  provider->Report(AdState::Finished);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Error,
                            "[Advertisements:InterstitialController:Finished] Exception while announcing the end of a "
                            "fullscreen ad service gone"));
  controller.reset();
}

}  // namespace
}  // namespace Velmarin::Advertisements::Testing
