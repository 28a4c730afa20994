// The cross-promotion interstitial and rewarded providers over the real cross-promotion
// service and the simulated web views: the state sequences of preparations and shows, the
// results they fill, the wait for an ad, the queue preparation they ask for, and the tags the
// selectors give them.

#include <gtest/gtest.h>

#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviders.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/RewardedAdResult.h"
#include "tests/Core/CrossPromoProviders/ProviderTestSupport.h"

namespace Velmarin::Tests::CrossPromoProviders {
namespace {

using Advertisements::AdState;
using States = std::vector<AdState>;

template <class P>
struct FormatOf;
template <>
struct FormatOf<CrossPromoInterstitialProvider> {
  static constexpr AdUnit unit = AdUnit::Interstitial;
  static constexpr Views::View view = Views::View::Interstitial;
};
template <>
struct FormatOf<CrossPromoRewardedProvider> {
  static constexpr AdUnit unit = AdUnit::Rewarded;
  static constexpr Views::View view = Views::View::Rewarded;
};

template <class P>
class FullscreenProviderTest : public ProviderFixture {
 protected:
  static constexpr AdUnit Unit = FormatOf<P>::unit;
  static constexpr Views::View View = FormatOf<P>::view;

  void SetUp() override {
    ProviderFixture::SetUp();
    provider_ = std::make_shared<P>();
    provider_->StateChanged().Add([this](AdState state) { states_.push_back(state); });
  }
  void TearDown() override {
    provider_.reset();
    ProviderFixture::TearDown();
  }

  std::shared_ptr<P> provider_;
  States states_;
};

using Formats = ::testing::Types<CrossPromoInterstitialProvider, CrossPromoRewardedProvider>;
TYPED_TEST_SUITE(FullscreenProviderTest, Formats);

TYPED_TEST(FullscreenProviderTest, PrepareWithAnAdAvailableTakesItAndIsReadyWithoutAWait) {
  this->Fill(this->Unit, "a1");
  this->provider_->Prepare("default");
  EXPECT_EQ(this->states_, (States{AdState::Preparing, AdState::Ready}));
  EXPECT_TRUE(this->provider_->CurrentAd());
  EXPECT_FALSE(this->provider_->IsWaiting());
  EXPECT_TRUE(this->provider_->IsReady());
  EXPECT_EQ(this->provider_->ExpectedRevenue(), 0.0);
}

TYPED_TEST(FullscreenProviderTest, PrepareWithoutAnAdWaitsOnceAndBecomesReadyWhenTheQueueFills) {
  this->provider_->Prepare("default");
  this->provider_->Prepare("default");
  EXPECT_EQ(this->LogLines("Starting task."), 1u);
  EXPECT_EQ(this->LogLines(":Prepare] Wait for Ad task was not null (still waiting)."), 1u);
  EXPECT_TRUE(this->provider_->IsWaiting());
  // Three seconds of polling: two waiting lines at most.
  this->Frames(180);
  EXPECT_EQ(this->LogLines(":WaitForAdReady] Waiting for ad."), 2u);
  EXPECT_EQ(this->states_, (States{AdState::Preparing, AdState::Preparing}));

  this->Fill(this->Unit, "a1");
  this->Frames(31);
  EXPECT_EQ(this->states_, (States{AdState::Preparing, AdState::Preparing, AdState::Ready}));
  EXPECT_TRUE(this->provider_->CurrentAd());
  EXPECT_FALSE(this->provider_->IsWaiting());
}

TYPED_TEST(FullscreenProviderTest, TheCoresStopEndsTheWaitWithoutAStateAndLaterWaitsEndAtOnce) {
  this->provider_->Prepare("default");
  this->Frames(2);
  Core::Deinitialize();
  this->Frames(2);
  EXPECT_EQ(this->LogLines(":WaitForAdReady] Cancellation requested"), 1u);
  EXPECT_EQ(this->states_, (States{AdState::Preparing, AdState::Preparing}));
  EXPECT_FALSE(this->provider_->IsWaiting());
  // Without a running service a preparation reports nothing, and nothing is ready.
  this->provider_->Prepare("default");
  EXPECT_EQ(this->LogLines(":Prepare] No cross promo service sound, aborting"), 1u);
  EXPECT_FALSE(this->provider_->IsReady());
  EXPECT_GE(this->LogLines("[Advertisements:CrossPromoProvider] No Cross-Promotion service found."), 1u);
  EXPECT_EQ(this->states_.size(), 2u);
}

TYPED_TEST(FullscreenProviderTest, AProviderDestroyedWhileWaitingIsLeftAlone) {
  this->provider_->Prepare("default");
  this->Frames(40);
  ASSERT_TRUE(this->provider_->IsWaiting());
  this->provider_.reset();
  this->Fill(this->Unit, "a1");
  // The wait would have taken the ad in these frames.
  this->Frames(60);
  EXPECT_EQ(this->states_, (States{AdState::Preparing, AdState::Preparing}));
}

TYPED_TEST(FullscreenProviderTest, TheFirstPrepareOfTheServiceAsksItToFillItsQueues) {
  EXPECT_TRUE(SourceLog::queues.empty());
  this->provider_->Prepare("default");
  EXPECT_EQ(SourceLog::queues, (std::vector<std::string>{"offline"}));
  // Neither a second preparation nor another provider of the format asks again.
  this->provider_->Prepare("default");
  TypeParam another;
  another.Prepare("default");
  EXPECT_EQ(this->LogLines("[CP] Queues preparation has been requested..."), 1u);
}

// What the page does once the ad is on screen, and what the provider makes of it.
struct ShowScript {
  const char* name;
  bool failLoad;
  bool click;
  const char* closeData;
  States states;
  bool wasSuccess;
  bool wasClicked;
  bool rewarded;  // the rewarded format only
};

const ShowScript ShowScripts[] = {
    {"closed", false, false, "false", {AdState::WillShow, AdState::Showing, AdState::Finished}, true, false, false},
    {"closed with the reward", false, false, "true", {AdState::WillShow, AdState::Showing, AdState::Finished}, true, false,
     true},
    {"clicked then closed", false, true, "false",
     {AdState::WillShow, AdState::Showing, AdState::Clicked, AdState::Finished}, true, true, false},
    {"page failed to load", true, false, nullptr, {AdState::WillShow, AdState::ShowFailed}, false, false, false},
};

TYPED_TEST(FullscreenProviderTest, ShowScriptsGiveTheirStatesAndResults) {
  for (const ShowScript& script : ShowScripts) {
    SCOPED_TRACE(script.name);
    this->provider_ = std::make_shared<TypeParam>();
    this->states_.clear();
    this->provider_->StateChanged().Add([this](AdState state) { this->states_.push_back(state); });
    // The result as it stands when each state is reported.
    std::shared_ptr<typename TypeParam::ResultType> atEnd;
    this->provider_->StateChanged().Add([this, &atEnd](AdState state) {
      if (state == AdState::Finished || state == AdState::ShowFailed) atEnd = this->provider_->CurrentResult();
    });
    this->Fill(this->Unit, "a1", "menu");
    if (script.failLoad) Views::FailNextLoad(this->View);
    this->provider_->Show("menu");
    this->Frames(2);
    if (script.click) {
      ASSERT_TRUE(Views::Click(this->View));
      this->Settle();
      TargetLog::AnswerClicks(true);
      this->Frames(1);
    }
    if (script.closeData) {
      ASSERT_TRUE(Views::Close(this->View, script.closeData));
      this->Frames(3);
    }
    EXPECT_EQ(this->states_, script.states);
    ASSERT_TRUE(atEnd);
    EXPECT_EQ(atEnd->WasSuccess(), script.wasSuccess);
    EXPECT_EQ(atEnd->WasClicked(), script.wasClicked);
    EXPECT_EQ(atEnd->Placement(), "menu");
    if (script.failLoad) {
      EXPECT_EQ(atEnd->ErrorDescription(), "[" + std::string(this->provider_->GetType().Name()) + "] Failed to show Ad");
      // The failed show's result is dropped: the next show starts a fresh one.
      EXPECT_NE(this->provider_->CurrentResult(), atEnd);
    } else {
      EXPECT_FALSE(this->provider_->CurrentAd()) << "the hidden ad is released";
    }
    if constexpr (std::is_same_v<TypeParam, CrossPromoRewardedProvider>) {
      EXPECT_EQ(atEnd->WasRewarded(), script.rewarded);
    }
  }
}

TYPED_TEST(FullscreenProviderTest, ShowWithoutAnAdFailsAtOnce) {
  this->provider_->Show("menu");
  EXPECT_EQ(this->states_, (States{AdState::ShowFailed}));
  EXPECT_EQ(this->LogLines(":Show] No ad to show"), 1u);
  EXPECT_TRUE(Views::Shows().empty());
}

TYPED_TEST(FullscreenProviderTest, ShowTakesAFreshAdAndLeavesThePreparedOneUnheard) {
  this->Fill(this->Unit, "a1");
  this->provider_->Prepare("default");
  const std::shared_ptr<IAd> prepared = this->provider_->CurrentAd();
  ASSERT_TRUE(prepared);
  bool preparedHeard = false;
  this->provider_->Show("default");
  const std::shared_ptr<IAd> shown = this->provider_->CurrentAd();
  ASSERT_TRUE(shown);
  EXPECT_NE(shown, prepared);
  this->Frames(2);
  ASSERT_EQ(Views::Shows().size(), 1u);
  // The prepared ad's own events no longer reach the provider.
  prepared->Shown().Add([&preparedHeard] { preparedHeard = true; });
  const std::size_t before = this->states_.size();
  prepared->Shown().Invoke();
  EXPECT_TRUE(preparedHeard);
  EXPECT_EQ(this->states_.size(), before);
}

TYPED_TEST(FullscreenProviderTest, TheSelectorsTagReachesTheAdThatIsShown) {
  this->Fill(this->Unit, "a1");
  this->provider_->Prepare("default");
  // The selector tags the provider it hands to the controller, which then shows it.
  this->provider_->AddTrackingParameter("af_sub3", "pre-fill");
  this->provider_->AddTrackingParameter("af_sub3", "no-fill");
  this->provider_->Show("default");
  const auto shown = this->provider_->CurrentAd();
  ASSERT_TRUE(shown);
  const auto tracking = shown->DisplayedAdInfo()->TrackingEvents();
  ASSERT_TRUE(tracking);
  const std::vector<std::string> impressions = tracking->Impressions();
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_NE(impressions[0].find("af_sub3=no-fill"), std::string::npos) << impressions[0];
  EXPECT_EQ(impressions[0].find("pre-fill"), std::string::npos) << impressions[0];
  // The tag was for that show: the next show's ad carries none of its own accord.
  EXPECT_TRUE(this->provider_->PendingTrackingParameters().empty());
}

TEST(QueuePreparationTest, EachFormatAsksEachServiceOnce) {
  CrossPromoProviderSupport::ResetDownloads();
  const auto first = std::make_shared<CrossPromoService>();
  const auto second = std::make_shared<CrossPromoService>();
  struct Step {
    const System::Type* format;
    std::shared_ptr<CrossPromoService> service;
    bool asks;
  };
  const Step steps[] = {
      {&System::Type::Of<Advertisements::IInterstitialAdResult>(), first, true},
      {&System::Type::Of<Advertisements::IInterstitialAdResult>(), first, false},
      {&System::Type::Of<Advertisements::IRewardedAdResult>(), first, true},
      // The service of a core started again is a new one: it is asked again.
      {&System::Type::Of<Advertisements::IInterstitialAdResult>(), second, true},
      {&System::Type::Of<Advertisements::IRewardedAdResult>(), second, true},
      {&System::Type::Of<Advertisements::IRewardedAdResult>(), second, false},
  };
  int index = 0;
  for (const Step& step : steps) {
    EXPECT_EQ(CrossPromoProviderSupport::StartDownloadOnce(*step.format, step.service), step.asks) << "step " << index;
    ++index;
  }
  CrossPromoProviderSupport::ResetDownloads();
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromoProviders
