// The web-view interstitial and rewarded ads over the simulated publisher library: the page's
// contents, the event scripts of a show (shown, click, impression, hidden), the reward flag,
// a page that fails to load, a view that reports "hidden" twice and reports the SDK cannot read.

#include <gtest/gtest.h>

#include <fstream>

#include "Core/Modules/CrossPromo/Controllers/InterstitialController.h"
#include "Core/Modules/CrossPromo/Controllers/RewardedController.h"
#include "Core/Modules/CrossPromo/WebView/FullscreenAds.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Platform/Android/Java/CrossPromotionStore.h"
#include "Platform/Android/Java/CrossPromotionWebViews.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "tests/Core/CrossPromo/CrossPromoTestSupport.h"
#include "tests/Core/CrossPromo/WebViewFixture.h"
#include "tests/Support/TempDirectory.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

using Views = Android::Java::CrossPromotionWebViews;


// Sets up the service itself, with its own configuration, instead of using the web-view setting of
// the banner tests. Interstitial and rewarded tests share it, with the ad class chosen through
// ReadyAd.
class WebViewFullscreenTest : public CrossPromoFixture {
 protected:
  void SetUp() override {
    CrossPromoFixture::SetUp();
    // The modules, the library classes and the configuration have to be in place before
    // Initialize, which works from them.
    core_.UseRegistry(Testing::SdkModules({{ModuleName, &RegisterTypes}, {"Velmarin.Tests.CrossPromo", &RegisterIdleSource}}));
    Android::Java::RegisterCrossPromotionClasses(Android::JavaClassRegistry::Instance());
    Views::Reset();
    // Names the idle source of the test module and turns off preparing queues at the start, so
    // that the ads come from the data each test sets.
    Testing::UseConfig(Testing::ConfigWithNodes(
        R"("CrossPromo":{"waterfallsSource":"Velmarin.Tests.CrossPromo.IdleSource","prepareQueuesOnInit":false})"));
    static_cast<ICoreServiceBase&>(*service_).Initialize();
    std::ofstream(dir_.Path() / "page.html") << "<html>$asset_path_0$</html>";
    std::ofstream(dir_.Path() / "clip one.mp4") << "video";
  }
  void TearDown() override {
    // Events still under way are delivered while the service is up, and what the shutdown sets off
    // is delivered before the simulated library is reset.
    Settle();
    static_cast<ICoreServiceBase&>(*service_).Deinitialize();
    Settle();
    Views::Reset();
    CrossPromoFixture::TearDown();
  }
  // Two rounds, because a callback run in the first may call the library again, and the events of
  // that call need another wait and another delivery.
  void Settle() {
    Views::WaitIdle();
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
    Views::WaitIdle();
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
  }

  // A ready ad of app "a1" for the unit, with its page and video downloaded.
  template <class Ad>
  std::shared_ptr<Ad> ReadyAd(AdUnit unit) {
    // The controller is reached through the unit, so one helper serves both ad classes. The data
    // comes first, then the answers for page and video, then the ad; a wrong class or no ad gives
    // null.
    const auto controller = service_->GetAdUnitController(unit);
    controller->SetWaterfallsData({Entry("a1", "default")});
    assets_->Succeed(PageOf("a1"), (dir_.Path() / "page.html").string());
    assets_->Succeed(VideoOf("a1"), (dir_.Path() / "clip one.mp4").string());
    auto ad = std::dynamic_pointer_cast<Ad>(controller->GetAdForPlacement(std::string("menu")));
    if (ad) Record(*ad);
    return ad;
  }
  void Record(IAd& ad) { RecordEvents(ad, events_); }
  bool Displaying(AdUnit unit) {
    return std::dynamic_pointer_cast<IFullscreenAdController>(service_->GetAdUnitController(unit))
        ->IsCurrentlyDisplayingFullscreenAd();
  }

  Testing::TempDirectory dir_;
  std::vector<std::string> events_;
};

TEST_F(WebViewFullscreenTest, ShowSendsThePageAndItsReplacementsAndPlaysTheShowToItsEnd) {
  auto ad = ReadyAd<Interstitial>(AdUnit::Interstitial);
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->Identifier().size(), 36u);
  EXPECT_EQ(ad->DisplayedAdInfo()->PlacementIdentifier(), "menu") << "the default placement's queue served";
  ad->Show();
  Settle();
  const auto shows = Views::Shows();
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].adId, ad->Identifier());
  EXPECT_EQ(shows[0].page, "<html>$asset_path_0$</html>") << "the view loaded the downloaded page";
  // Three replacements travel to the page. The blank in the file name becomes %20. The script line
  // is replaced by an escaped line break: the literal here stands for two backslashes and an n in
  // the JSON, which a JSON reader turns into one backslash and an n.
  EXPECT_EQ(shows[0].contents, "{\"$asset_path_0$\":\"file://" + (dir_.Path() / "clip%20one.mp4").string() +
                                   "\",\"document.getElementById('main_video').pause();\":\"\\\\n\","
                                   "\"$platform_name$\":\"googlePlay\"}");
  EXPECT_EQ(events_, std::vector<std::string>{"Shown"});
  EXPECT_TRUE(Displaying(AdUnit::Interstitial));

  // Closing makes the view report "hidden", and that one report has to raise Hidden, end the
  // displayed state, destroy the ad and remove it from the active ads.
  ASSERT_TRUE(Views::Close(Views::View::Interstitial));
  Settle();
  EXPECT_EQ(events_, (std::vector<std::string>{"Shown", "Hidden"}));
  EXPECT_FALSE(Displaying(AdUnit::Interstitial));
  EXPECT_TRUE(ad->IsDestroyed());
  EXPECT_TRUE(std::dynamic_pointer_cast<InterstitialController>(service_->GetAdUnitController(AdUnit::Interstitial))
                  ->ActiveAds()
                  .empty());
}

struct RewardCase {
  std::string event;
  std::string data;
  bool granted;
};

TEST_F(WebViewFullscreenTest, RewardFollowsTheFlagOfTheClosing) {
  // Only a readable true grants the reward: "True" does, while "yes" and an empty flag count as
  // false. A rewarded ad also takes "OnAdHidden" as a closing, which an interstitial rejects as
  // unrecognized.
  const std::vector<RewardCase> cases{{"hidden", "True", true},      {"hidden", " false ", false},
                                      {"hidden", "yes", false},      {"hidden", "", false},
                                      {"OnAdHidden", "true", true}};
  for (const auto& c : cases) {
    auto ad = ReadyAd<Rewarded>(AdUnit::Rewarded);
    ASSERT_TRUE(ad);
    // Starts without a value, so a callback that was not raised differs from one that passed
    // false.
    std::optional<bool> result;
    ad->HiddenWithResult().Add([&](bool granted) { result = granted; });
    ad->Show();
    Settle();
    RewardedController::HandleAdEvent(ad->Identifier(), c.event, c.data);
    EXPECT_EQ(result, c.granted) << c.event << " " << c.data;
    EXPECT_EQ(ad->GrantReward(), c.granted);
  }
}

// A failed load raises both ShowFailed and Hidden for a rewarded ad, whereas a banner raises
// ShowFailed alone. Code waiting for the closing therefore still gets its signal, without a
// reward.
TEST_F(WebViewFullscreenTest, PageThatFailsToLoadEndsWithShowFailedAndHidden) {
  auto ad = ReadyAd<Rewarded>(AdUnit::Rewarded);
  ASSERT_TRUE(ad);
  Views::FailNextLoad(Views::View::Rewarded);
  ad->Show();
  Settle();
  EXPECT_EQ(events_, (std::vector<std::string>{"ShowFailed", "Hidden"}));
  EXPECT_FALSE(Displaying(AdUnit::Rewarded));
  EXPECT_FALSE(ad->GrantReward());
}

TEST_F(WebViewFullscreenTest, SecondHiddenOnlyWarnsAndADestroyedAdRefusesToShow) {
  auto ad = ReadyAd<Interstitial>(AdUnit::Interstitial);
  ASSERT_TRUE(ad);
  // The first report ends the ad, so the second finds nothing under that id and must leave a
  // warning, not another Hidden.
  Views::SetHiddenTwice(true);
  ad->Show();
  Settle();
  Views::Close(Views::View::Interstitial);
  Settle();
  EXPECT_EQ(events_, (std::vector<std::string>{"Shown", "Hidden"}));
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Warning,
                            "Received a 'hidden' event for interstitial which is no longer available."));
  Exceptions::SetThrowExceptions(true);
  EXPECT_THROW(ad->Show(), System::InvalidOperationException);
  // Still the one show from before: the refused Show threw without sending anything to the
  // library.
  EXPECT_EQ(Views::Shows().size(), 1u);
}

TEST_F(WebViewFullscreenTest, ClicksAndImpressionsOfThePage) {
  auto ad = ReadyAd<Interstitial>(AdUnit::Interstitial);
  ASSERT_TRUE(ad);
  ad->Show();
  Settle();
  // Unreadable reports are logged and dropped.
  Views::Click(Views::View::Interstitial, "{not json");
  Views::Impression(Views::View::Interstitial, R"({"data":)");
  Settle();
  const auto errors = log_.Messages(::Engine::LogType::Error);
  ASSERT_FALSE(errors.empty());
  // The click was reported before the impression, so its error is the first in the log. Only the
  // start is compared, since the rest is the parser's own message.
  EXPECT_EQ(errors[0].rfind("[CP] Could not read the page's click report {not json: ", 0), 0u) << errors[0];
  EXPECT_EQ(events_, std::vector<std::string>{"Shown"});

  // The bare word "click" is accepted although it is not JSON. The second report names an app, and
  // its platformId is remembered in the ad info in addition to raising Clicked.
  Views::Click(Views::View::Interstitial, "click");
  Views::Click(Views::View::Interstitial, R"({"links":[],"platformId":"com.velmarin.split"})");
  Settle();
  EXPECT_EQ(events_, (std::vector<std::string>{"Shown", "Clicked", "Clicked"}));
  EXPECT_EQ(ad->DisplayedAdInfo()->AlreadyClickedSplit()->count("com.velmarin.split"), 1u);
  Views::Impression(Views::View::Interstitial, R"({"data":[{"links":[],"platformId":"x"}]})");
  // This event name closes a rewarded ad but is unknown to an interstitial, which logs it with id
  // and data.
  InterstitialController::HandleAdEvent(ad->Identifier(), "OnAdHidden", "true");
  Settle();
  EXPECT_TRUE(log_.Contains(::Engine::LogType::Error, "[CP] Unrecognized ad event OnAdHidden for interstitial with id " +
                                                          ad->Identifier() + " and data: true."));
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
