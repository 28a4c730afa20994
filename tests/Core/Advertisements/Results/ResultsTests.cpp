// The results of a show, the impression record and the providers' state base.

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AdImpressionInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AppOpenAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/BannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/InterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/RewardedAdResult.h"
#include "tests/Core/Advertisements/Controllers/AdsTestSupport.h"

namespace Velmarin::Advertisements::Testing {
namespace {

// Checks the data a show leaves behind and the way a provider announces its states. A result
// begins with its placement alone and is completed through setters, after which its text form goes
// into the logs. The impression record is filled once by its constructor. The provider tests call
// Report directly and look at three things: which listeners are told, what is logged, and which
// state is stored.
class AdResultTest : public AdsTest {};

TEST_F(AdResultTest, TheTextFormsNameTheResultItsFlagsAndTheProvider) {
  struct Case {
    std::shared_ptr<IAdResult> result;
    bool success;
    const System::Type* provider;
    std::string expected;
  };
  auto rewarded = std::make_shared<RewardedAdResult>("p");
  auto rewardedDone = std::make_shared<RewardedAdResult>("p");
  // The reward flag is set before the table is built because the table holds plain IAdResult
  // pointers. Success and provider exist on every kind of result here and are set in the loop.
  rewardedDone->SetWasRewarded(true);
  const Case cases[] = {
      {rewarded, false, nullptr, "Result: WasSuccess: False WasRewarded: False Type: RewardedAdResult Provider: null  "},
      {rewardedDone, true, &System::Type::Of<MediationRewardedProvider>(),
       "Result: WasSuccess: True WasRewarded: True Type: RewardedAdResult Provider: MediationRewardedProvider  "},
      {std::make_shared<InterstitialAdResult>("p"), true, &System::Type::Of<MediationInterstitialProvider>(),
       "Result: WasSuccess: True Type: InterstitialAdResult Provider: MediationInterstitialProvider  "},
      {std::make_shared<BannerAdResult>("p"), false, nullptr, "Result: WasSuccess: False Type: BannerAdResult Provider: null  "},
      {std::make_shared<AppOpenAdResult>("p"), false, nullptr,
       "Result: WasSuccess: False Type: AppOpenAdResult Provider: null  "},
  };
  for (const Case& c : cases) {
    // The case is const, but that covers the pointer and not the result behind it, so the setters
    // may be called. A null provider type is printed as "null", and the two spaces at the end
    // belong to the expected text.
    c.result->SetWasSuccess(c.success);
    c.result->SetProviderType(c.provider);
    EXPECT_EQ(c.result->ToString(), c.expected);
  }
}

TEST_F(AdResultTest, ANewResultCarriesOnlyItsPlacement) {
  RewardedAdResult result("last_bullet");
  EXPECT_EQ(result.Placement(), "last_bullet");
  EXPECT_FALSE(result.WasSuccess());
  EXPECT_FALSE(result.WasClicked());
  EXPECT_FALSE(result.WasRewarded());
  // No error is an absent value and not an empty text, so a reader has to test for its presence
  // first.
  EXPECT_EQ(result.ErrorDescription(), std::nullopt);
  EXPECT_EQ(result.ProviderType(), nullptr);
}

TEST(AdImpressionInfoTest, TheConstructorsOrderIsNotThePropertiesOrder) {
  // Five of the six arguments are strings, so the compiler would accept them in a wrong order. A
  // different letter for each exposes a swap. The revenue of 0.5 has an exact binary form, which
  // makes the plain equality check below reliable.
  const AdImpressionInfo info("M", "P", 0.5, "N", "F", "U");
  EXPECT_EQ(info.Mediation(), "M");
  EXPECT_EQ(info.Placement(), "P");
  EXPECT_EQ(info.Revenue(), 0.5);
  EXPECT_EQ(info.AdNetwork(), "N");
  EXPECT_EQ(info.AdFormat(), "F");
  EXPECT_EQ(info.AdUnitId(), "U");
}

class StateEventBaseTest : public AdsTest {
 protected:
  // Made together with the fixture object, before SetUp runs, and new for each test, so no state
  // or listener carries over.
  std::shared_ptr<MediationRewardedProvider> provider_ = std::make_shared<MediationRewardedProvider>();
};

TEST_F(StateEventBaseTest, EveryReportNotifiesAlsoARepeatedOne) {
  std::vector<AdState> seen;
  // Adding a listener does not replay the current state: the list holds the two reports and no
  // PreInitialization. Equal reports are not merged, so a listener has to cope with hearing the
  // same state twice.
  provider_->StateChanged().Add([&seen](AdState state) { seen.push_back(state); });
  EXPECT_EQ(provider_->State(), AdState::PreInitialization);
  provider_->Report(AdState::Preparing);
  provider_->Report(AdState::Preparing);
  EXPECT_EQ(seen, (std::vector<AdState>{AdState::Preparing, AdState::Preparing}));
  // Without the debug setting nothing is logged.
  EXPECT_TRUE(log_.Messages().empty()) << Dump(log_);
}

TEST_F(StateEventBaseTest, TheDebugSettingLogsChangesAndRepeats) {
  // The setting is switched on after the provider was made and still takes effect, so it is read
  // at the time of a report. The first report logs the change and the repeated one logs the
  // warning in its place.
  host_->debugProviderStateChanges = true;
  provider_->Report(AdState::Preparing);
  provider_->Report(AdState::Preparing);
  EXPECT_EQ(log_.Messages(::Engine::LogType::Log),
            (std::vector<std::string>{"[Advertisements:MediationRewardedProvider]: SetState -> setting state Preparing ",
                                      "[Advertisements:MediationRewardedProvider]: warning, state was already Preparing"}));
}

TEST_F(StateEventBaseTest, AnInvalidOperationOfAListenerIsLoggedAndOtherExceptionsGoOn) {
  provider_->StateChanged().Add([](AdState state) {
    if (state == AdState::Ready) throw System::InvalidOperationException("listener refused");
    if (state == AdState::Clicked) throw System::ArgumentException("bad listener");
  });
  EXPECT_NO_THROW(provider_->Report(AdState::Ready));
  EXPECT_EQ(provider_->State(), AdState::Ready);
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Error,
                            "[Advertisements:MediationRewardedProvider]: exception captured listener refused"));
  // InvalidOperationException is the one type seen to be caught and logged here; an
  // ArgumentException travels through Report to its caller. Whoever reports a state must reckon
  // with that, and with the new state being kept in both cases.
  EXPECT_THROW(provider_->Report(AdState::Clicked), System::ArgumentException);
  EXPECT_EQ(provider_->State(), AdState::Clicked);  // stored before the listeners ran
}

}  // namespace
}  // namespace Velmarin::Advertisements::Testing
