// The default selector between a mediation provider and the real cross-promotion provider:
// cross-promotion takes the show where the mediation network has no fill or brings less than
// the revenue floor, and the tag the selector gives it reaches the tracking of the ad shown.

#include <gtest/gtest.h>

#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviders.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/InterstitialAdResult.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelector.h"
#include "tests/Core/CrossPromoProviders/ProviderTestSupport.h"

namespace Velmarin::Tests::CrossPromoProviders {
namespace {

using Advertisements::AdState;
using Advertisements::IAdUnitProvider;
using Advertisements::IInterstitialAdResult;
using Advertisements::Selectors::QvsdkSelector;
using Advertisements::Selectors::QvsdkSelectorAdUnitConfig;
using Advertisements::Selectors::QvsdkSelectorConfigNode;

// A mediation network that fills (at a revenue) or not.
class MediationDouble : public Advertisements::StateEventBase, public virtual IAdUnitProvider<IInterstitialAdResult> {
 public:
  bool fills = true;
  double revenue = 0.0;
  // The result is made on the first call and kept, so later calls hand out the same object.
  std::shared_ptr<IInterstitialAdResult> CurrentResult() override {
    if (!result_) result_ = std::make_shared<Advertisements::InterstitialAdResult>("default");
    return result_;
  }
  void Initialize() override {}
  void Deinitialize() override {}
  // The outcome is decided here from fills, so a test has to set fills before the selector
  // prepares the provider. ready_ is written before SetState, so code that reacts to the state
  // already reads a matching IsReady.
  void Prepare(const std::string&) override {
    ready_ = fills;
    SetState(fills ? AdState::Ready : AdState::PrepareFailed);
  }
  void Show(const std::string&) override {}
  bool IsReady() const override { return ready_; }
  double ExpectedRevenue() const override { return revenue; }

 private:
  bool ready_ = false;
  std::shared_ptr<IInterstitialAdResult> result_;
};

struct Choice {
  const char* name;
  bool mediationFills;
  double mediationRevenue;  // US dollars per impression
  // An eCPM is revenue per thousand impressions, while mediationRevenue is per single impression.
  // A revenue of 0.001 is an eCPM of 1 and falls below the floor of 5; 0.01 is an eCPM of 10 and
  // passes it.
  double revenueThreshold;  // eCPM
  bool crossPromoChosen;
  // Null where the mediation wins, because the loop moves on to the next row before it reads the
  // tag.
  const char* tag;
};

const Choice Choices[] = {
    {"no fill", false, 0.0, 0.0, true, "internal-fill"},
    {"below the revenue floor", true, 0.001, 5.0, true, "ecpm-fill"},
    {"above the revenue floor", true, 0.01, 5.0, false, nullptr},
    {"no floor", true, 0.0, 0.0, false, nullptr},
};

class SelectorChoiceTest : public ProviderFixture {};

TEST_F(SelectorChoiceTest, CrossPromotionTakesTheShowWhereTheMediationHasNoFillOrALowerValue) {
  for (const Choice& choice : Choices) {
    SCOPED_TRACE(choice.name);
    auto node = std::make_shared<QvsdkSelectorConfigNode>();
    node->importFirebaseConfig = false;
    node->waitBeforeRetry = 10;
    node->interstitialConfiguration = std::make_shared<QvsdkSelectorAdUnitConfig>();
    node->interstitialConfiguration->mediationTimeout = 100;
    node->interstitialConfiguration->retryCount = 1;
    node->interstitialConfiguration->revenueThreshold = choice.revenueThreshold;
    const auto selector = std::make_shared<QvsdkSelector<IInterstitialAdResult>>(node, [] { return nullptr; });

    const auto mediation = std::make_shared<MediationDouble>();
    mediation->fills = choice.mediationFills;
    mediation->revenue = choice.mediationRevenue;
    const auto crossPromo = std::make_shared<CrossPromoInterstitialProvider>();
    // The ad is supplied in every row, also where the mediation should win, so those rows show a
    // preference and not just a lack of cross-promotion ads.
    Fill(AdUnit::Interstitial, "a1");

    auto selection = selector->SelectProvider({mediation, crossPromo}, "default", false,
                                              System::Threading::CancellationToken::None());
    // The selection advances with the frames. The limit of 120 ends the loop if it never
    // completes, and the assertion below then reports it.
    for (int frame = 0; frame < 120 && !selection.IsCompleted(); ++frame) Frames(1);
    ASSERT_TRUE(selection.IsCompleted());
    const auto chosen = selection.GetResult();
    if (!choice.crossPromoChosen) {
      EXPECT_EQ(chosen, mediation);
      continue;
    }
    // This has to be fatal: the show goes through chosen, but the ad is read back through
    // crossPromo, so both must be the same provider.
    ASSERT_EQ(chosen, crossPromo);
    // The controller then shows the provider it was given.
    chosen->Show("default");
    const auto shown = crossPromo->CurrentAd();
    ASSERT_TRUE(shown);
    const std::vector<std::string> impressions = shown->DisplayedAdInfo()->TrackingEvents()->Impressions();
    ASSERT_EQ(impressions.size(), 1u);
    // The tag is looked for as a query parameter of the tracking address, for example
    // "af_sub3=internal-fill" in the first row.
    EXPECT_NE(impressions[0].find(std::string("af_sub3=") + choice.tag), std::string::npos) << impressions[0];
    // The rows share one fixture, so the shown ad is closed and some frames run before the next
    // row starts. Rows won by the mediation show nothing and skip this.
    Frames(2);
    Views::Close(Views::View::Interstitial);
    Frames(3);
  }
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromoProviders
