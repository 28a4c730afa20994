// The web-view banner over the simulated publisher library: the page's contents, the event
// script of a show (one listener, one impression, hide and show again), the show result, a
// banner refused over a full-screen ad, the replacement of a banner by another, events the
// controller cannot match, clicks, and the creatives a banner cannot play.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Core/Modules/CrossPromo/Controllers/BannerController.h"
#include "Core/Modules/CrossPromo/Controllers/InterstitialController.h"
#include "Core/Modules/CrossPromo/WebView/FullscreenAds.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "tests/Core/CrossPromo/WebViewFixture.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

using ::Engine::LogType;

// App `app` with one creative whose video has the file name `video`.
WaterfallEntry BannerEntry(const std::string& app, const std::string& video) {
  WaterfallEntry entry = Entry(app, "default");
  entry.contents = std::make_shared<Contents>(Contents{std::make_shared<Content>(
      std::make_shared<Asset>(PageOf(app)), std::make_shared<Asset>("http://cdn.test/" + video))});
  return entry;
}

// Adds the banner controller and two local files to the web-view setting. The tests drive a banner
// in two ways: through Show and the simulated library, followed by Settle, or by handing an event
// straight to BannerController::HandleAdEvent, which needs no Settle.
class WebViewBannerTest : public WebViewFixture {
 protected:
  void SetUp() override {
    WebViewFixture::SetUp();
    // A fatal assertion leaves just the function it stands in, so a failure in the base SetUp
    // would otherwise run on into service_ below.
    if (HasFatalFailure()) return;
    controller_ = std::dynamic_pointer_cast<BannerController>(service_->GetAdUnitController(AdUnit::Banner));
    ASSERT_TRUE(controller_);
    std::ofstream(dir_.Path() / "banner.html") << "<html><video src=\"$asset_path_0$\"></html>";
    // The blank and the '#' in the name are there on purpose: both must be escaped in a file
    // address, as %20 and %23, and a '#' left as it is would start a fragment.
    std::ofstream(dir_.Path() / "still #1.png") << "image";
  }
  void TearDown() override {
    // The reference is dropped before the base class deinitializes the service, so the fixture
    // does not hold on to the controller during teardown.
    controller_.reset();
    WebViewFixture::TearDown();
  }

  // A banner of `app` with its page and image downloaded, events recorded.
  std::shared_ptr<Banner> ReadyBanner(const std::string& app = "b1") {
    // The order counts: the waterfall introduces the two addresses, then each is answered with a
    // local file, and the ad is asked for last, when its creative is complete.
    controller_->SetWaterfallsData({BannerEntry(app, app + ".png")});
    assets_->Succeed(PageOf(app), (dir_.Path() / "banner.html").string());
    assets_->Succeed("http://cdn.test/" + app + ".png", (dir_.Path() / "still #1.png").string());
    // The entry targets "default" while "menu" is asked for, so the banner comes from the default
    // placement's queue. The cast yields null when there is no ad, which is why callers assert the
    // result.
    auto banner = std::dynamic_pointer_cast<Banner>(controller_->GetAdForPlacement(std::string("menu")));
    // The handlers append to the one events_ list, so the events of two banners in the same test
    // are mixed in it in the order they are raised.
    if (banner) Record(*banner);
    return banner;
  }

  std::shared_ptr<BannerController> controller_;
};

TEST_F(WebViewBannerTest, ShowSendsThePageWithItsVideoAddressAndRegistersOneListener) {
  auto banner = ReadyBanner();
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->Identifier().size(), 36u);
  EXPECT_EQ(banner->DisplayedAdInfo()->PlacementIdentifier(), "menu") << "the default placement's queue served";
  banner->Show();
  // Library reports are delivered on the main thread by Settle; the checks on events and
  // impressions below depend on it.
  Settle();
  const auto shows = Views::Shows();
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].view, Views::View::Banner);
  EXPECT_EQ(shows[0].adId, banner->Identifier());
  EXPECT_EQ(shows[0].page, "<html><video src=\"$asset_path_0$\"></html>") << "the view loaded the downloaded page";
  // A file name with a blank and '#' still makes an address that points at the file.
  EXPECT_EQ(shows[0].contents, "{\"$asset_path_0$\":\"file://" + (dir_.Path() / "still%20%231.png").string() + "\"}");
  EXPECT_EQ(events_, std::vector<std::string>{"Shown"});
  ASSERT_EQ(TargetLog::impressions.size(), 1u);
  EXPECT_EQ(TargetLog::impressions[0].first, AdUnit::Banner);

  // Hidden at once; the banner stays and can come back, without a second listener or impression.
  banner->Hide();
  // Checked before Settle, so this Hidden has to come from Hide itself and not from the library's
  // later report.
  EXPECT_EQ(events_, (std::vector<std::string>{"Shown", "Hidden"}));
  Settle();
  // The library's own "hidden" report arrives in the Settle above and leaves a log line. It adds
  // no second Hidden, as the event list after the next Show confirms.
  EXPECT_TRUE(log_.Contains(LogType::Log, "[CP] Banner with id " + banner->Identifier() + " hidden."));
  EXPECT_EQ(controller_->Banners().count(banner->Identifier()), 1u);
  banner->Show();
  Settle();
  EXPECT_EQ(events_, (std::vector<std::string>{"Shown", "Hidden", "Shown"}));
  EXPECT_EQ(TargetLog::impressions.size(), 1u) << "one impression per banner";
  // The whole life of the view in calls: the listener is set once, ahead of the first ShowBanner,
  // and the second Show goes directly to ShowBanner.
  EXPECT_EQ(CallsOf(Views::View::Banner), (std::vector<std::string>{"Initialize", "SetAdEventListener", "ShowBanner",
                                                                      "HideBanner", "ShowBanner"}));
}

// A "hidden" report from the library is only logged, however often it comes and whether or not the
// id is known. The banner's Hidden event belongs to Hide, and the banner itself stays registered
// and usable.
TEST_F(WebViewBannerTest, RepeatedHiddenReportsOnlyLog) {
  auto banner = ReadyBanner();
  ASSERT_TRUE(banner);
  banner->Show();
  Settle();
  // One Close now yields two "hidden" reports, which accounts for the count of 2 below.
  Views::SetHiddenTwice(true);
  ASSERT_TRUE(Views::Close(Views::View::Banner));
  Settle();
  BannerController::HandleAdEvent("no-such-banner", "hidden", "");
  const std::string line = "[CP] Banner with id " + banner->Identifier() + " hidden.";
  std::size_t count = 0;
  // The comparison adds 1 for an exact match and 0 otherwise, so the line about no-such-banner
  // does not enter the count.
  for (const auto& message : log_.Messages(LogType::Log)) count += message == line;
  EXPECT_EQ(count, 2u);
  EXPECT_TRUE(log_.Contains(LogType::Log, "[CP] Banner with id no-such-banner hidden."));
  EXPECT_EQ(events_, std::vector<std::string>{"Shown"}) << "the library's hiding is no event of the banner";
  EXPECT_FALSE(banner->IsDestroyed());
  EXPECT_EQ(controller_->Banners().size(), 1u);
}

struct ShownCase {
  std::string data;
  bool shown;
};

TEST_F(WebViewBannerTest, ShowResultDecidesBetweenImpressionAndUnload) {
  // Case and surrounding blanks do not matter, so " TRUE " counts as shown. Other text counts as a
  // failed show: "maybe", the empty string and the broken JSON end just like "false".
  const std::vector<ShownCase> cases{{"true", true},   {" TRUE ", true}, {"false", false},
                                     {"maybe", false}, {"", false},      {"{\"shown\":true", false}};
  for (const auto& c : cases) {
    // The rounds share one fixture, and each expects exactly one event and at most one impression,
    // so what the previous round left has to go first.
    events_.clear();
    TargetLog::Clear();
    auto banner = ReadyBanner();
    ASSERT_TRUE(banner);
    // Taken after ReadyBanner so that the difference below covers only the calls caused by the
    // event: none for a shown banner, one UnloadBanner for a failed one.
    const auto unloadsBefore = CallsOf(Views::View::Banner).size();
    BannerController::HandleAdEvent(banner->Identifier(), "shown", c.data);
    EXPECT_EQ(events_, std::vector<std::string>{c.shown ? "Shown" : "ShowFailed"}) << c.data;
    EXPECT_EQ(TargetLog::impressions.size(), c.shown ? 1u : 0u) << c.data;
    EXPECT_EQ(banner->IsDestroyed(), !c.shown) << c.data;
    const auto calls = CallsOf(Views::View::Banner);
    EXPECT_EQ(calls.size() - unloadsBefore, c.shown ? 0u : 1u) << c.data;
    if (!c.shown) {
      EXPECT_EQ(calls.back(), "UnloadBanner");
    }
  }
}

TEST_F(WebViewBannerTest, PageThatFailsToLoadUnloadsTheBanner) {
  auto banner = ReadyBanner();
  ASSERT_TRUE(banner);
  // Has to be set before Show, because it applies to the next load of the banner view.
  Views::FailNextLoad(Views::View::Banner);
  banner->Show();
  // Several rounds of waiting and delivering are needed here: the failed show makes the banner
  // unload its view, and only the library's answer to that takes it out of Banners().
  Settle();
  EXPECT_EQ(events_, std::vector<std::string>{"ShowFailed"});
  EXPECT_TRUE(TargetLog::impressions.empty());
  EXPECT_TRUE(controller_->Banners().empty()) << "the library reported the view unloaded";
  EXPECT_FALSE(Views::OnScreen(Views::View::Banner));
}

TEST_F(WebViewBannerTest, BannerIsRefusedOverAFullScreenAd) {
  const auto interstitials =
      std::dynamic_pointer_cast<InterstitialController>(service_->GetAdUnitController(AdUnit::Interstitial));
  interstitials->SetWaterfallsData({Entry("i1", "default")});
  assets_->Succeed(PageOf("i1"), (dir_.Path() / "banner.html").string());
  assets_->Succeed(VideoOf("i1"), (dir_.Path() / "still #1.png").string());
  auto interstitial = std::dynamic_pointer_cast<Interstitial>(interstitials->GetAdForPlacement(std::string("default")));
  ASSERT_TRUE(interstitial);
  // The event alone puts the interstitial into the displayed state; its Show is not called. The
  // service then reports a full-screen ad, which is the condition the banner has to respect.
  InterstitialController::HandleAdEvent(interstitial->Identifier(), "shown", "true");
  ASSERT_TRUE(service_->IsFullscreenAdCurrentlyDisplayed());

  auto banner = ReadyBanner();
  ASSERT_TRUE(banner);
  banner->Show();
  EXPECT_EQ(events_, std::vector<std::string>{"ShowFailed"}) << "at once, inside Show";
  EXPECT_TRUE(log_.Contains(
      LogType::Warning,
      "[CP] Attempted to show a banner on top of a fullscreen ad. Cannot show a banner over the fullscreen ad."));
  // Neither SetAdEventListener nor ShowBanner appears, so the refusal comes before the banner
  // touches its view.
  EXPECT_EQ(CallsOf(Views::View::Banner), std::vector<std::string>{"Initialize"}) << "no show call";

  // Ends the full-screen ad. The same banner then shows normally, which proves that a refusal,
  // unlike a failed show, does not destroy it.
  InterstitialController::HandleAdEvent(interstitial->Identifier(), "hidden", "");
  Settle();
  banner->Show();
  Settle();
  EXPECT_EQ(events_, (std::vector<std::string>{"ShowFailed", "Shown"}));
}

TEST_F(WebViewBannerTest, ABannerReplacedByAnotherIsUnusableUntilUnloaded) {
  auto first = ReadyBanner("b1");
  // New waterfall data does not end the first banner, which the test still holds, so two banners
  // are registered from here on.
  auto second = ReadyBanner("b2");
  ASSERT_TRUE(first && second);
  first->Show();
  Settle();
  // There is no Destroy of the first banner before this Show. The second takes over the view, and
  // the first is marked destroyed with a warning.
  second->Show();
  Settle();
  EXPECT_TRUE(log_.Contains(LogType::Warning,
                            "[CP] You've shown another banner w/o properly destroying previous banner."));
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_FALSE(second->IsDestroyed());
  EXPECT_EQ(controller_->Banners().size(), 2u) << "a replaced banner leaves only with \"unloaded\"";
  // With this switch on, showing a destroyed banner throws. The switch is global, so it is turned
  // off again for the steps that follow; EXPECT_THROW does not leave the test, so that line is
  // reached even on a failure.
  Exceptions::SetThrowExceptions(true);
  EXPECT_THROW(first->Show(), System::InvalidOperationException);
  Exceptions::SetThrowExceptions(false);

  second->Destroy();
  // Lets the library report the second banner's view as unloaded, which takes it out of Banners().
  Settle();
  EXPECT_EQ(controller_->Banners().count(second->Identifier()), 0u);
  // The report for the replaced banner is supplied by hand; its entry stays until such a report
  // names its id.
  BannerController::HandleAdEvent(first->Identifier(), "unloaded", "");
  EXPECT_TRUE(controller_->Banners().empty());
  const auto calls = CallsOf(Views::View::Banner);
  // Two banners were shown but one listener was set: it serves both, and the id in each event
  // tells them apart.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetAdEventListener"), 1);
}

struct UnmatchedCase {
  std::string event;
  LogType type;
  std::string line;
};

// A real banner is registered the whole time, so the test also proves that an event with an
// unknown id does not fall back on the one banner there is.
TEST_F(WebViewBannerTest, EventsForUnknownBannersAreLoggedAndChangeNothing) {
  auto banner = ReadyBanner();
  ASSERT_TRUE(banner);
  const std::vector<UnmatchedCase> cases{
      {"click", LogType::Error, "[CP] Couldn't match banner on click event! Id: ghost."},
      {"override", LogType::Warning, "[CP] Couldn't match banner on overriden event! Id: ghost."},
      {"unloaded", LogType::Warning, "[CP] Couldn't match banner on unload event! Id: ghost."},
      {"shown", LogType::Error, "[CP] Couldn't match banner on shown event! Id: ghost."},
      {"resized", LogType::Error, "[CP] Unrecognized ad event resized for banner with id ghost and data: x."},
  };
  for (const auto& c : cases) {
    // The data "x" matters for "resized" alone, whose log line repeats it; the other lines name
    // just the id.
    BannerController::HandleAdEvent("ghost", c.event, "x");
    EXPECT_TRUE(log_.Contains(c.type, c.line)) << c.event;
  }
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(banner->IsDestroyed());
  EXPECT_EQ(controller_->Banners().size(), 1u);
  EXPECT_TRUE(TargetLog::clicks.empty());

  // Once the service is down, the static handler has no controller to turn to. It must log and
  // return, even for the id of a banner the test still holds. The fixture deinitializes the
  // service once more in TearDown, so a second call has to be harmless.
  static_cast<ICoreServiceBase&>(*service_).Deinitialize();
  BannerController::HandleAdEvent(banner->Identifier(), "click", "");
  EXPECT_TRUE(log_.Contains(LogType::Error, "[CP] Banner event received, but the controller is not set!"));
  EXPECT_TRUE(TargetLog::clicks.empty());
}

TEST_F(WebViewBannerTest, ClickRunsTheClickChainWhateverThePagePasses) {
  auto banner = ReadyBanner();
  ASSERT_TRUE(banner);
  banner->Show();
  Settle();
  // The text is not JSON, yet the click counts, because a banner's click does not depend on what
  // the page passes. An interstitial logs the same text as unreadable and drops it.
  ASSERT_TRUE(Views::Click(Views::View::Banner, "{not json"));
  Settle();
  ASSERT_EQ(TargetLog::clicks.size(), 1u);
  EXPECT_EQ(TargetLog::clicks[0].first, AdUnit::Banner);
  EXPECT_TRUE(log_.Contains(LogType::Log, "CP Banner has been clicked."));
  // Gives the recorded click its answer. The click state of the ad info is checked only after
  // this.
  TargetLog::AnswerClicks(true);
  Settle();
  EXPECT_EQ(events_, (std::vector<std::string>{"Shown", "Clicked"}));
  EXPECT_TRUE(banner->DisplayedAdInfo()->AlreadyClicked());

}

TEST_F(WebViewBannerTest, AnErrorOfAHandlerStaysOutOfTheLibrary) {
  auto banner = ReadyBanner();
  ASSERT_TRUE(banner);
  // Added after the recording handler, so this one throws while an event that came in from the
  // library is being handled. The exception has to end in the log, not travel back into the
  // library.
  banner->Shown().Add([] { throw System::InvalidOperationException("subscriber failed"); });
  banner->Show();
  Settle();
  const auto errors = log_.Messages(LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  // A search from the back that starts at position 0 can match only at the very beginning, so this
  // checks the prefix and leaves the exception's own text after the colon open.
  EXPECT_EQ(errors[0].rfind("[CP] Error while handling the shown event of ad " + banner->Identifier() + ": ", 0), 0u)
      << errors[0];
  // The library goes on delivering.
  Views::Click(Views::View::Banner);
  Settle();
  EXPECT_EQ(TargetLog::clicks.size(), 1u);
}

TEST_F(WebViewBannerTest, Mp4VideosAreLeftOutOfBanners) {
  // One creative is an mp4 and the other a png. The entry must survive with the png alone, because
  // filtering works on single creatives and an entry goes only when none is left to play.
  WaterfallEntry mixed = BannerEntry("mixed", "one.mp4");
  mixed.contents->push_back(std::make_shared<Content>(std::make_shared<Asset>(PageOf("mixed")),
                                                      std::make_shared<Asset>("http://cdn.test/two.png")));
  WaterfallEntry pageOnly = Entry("page-only", "default", true, false);
  // Builds entries that carry their assets in the address map instead of the contents list, so the
  // filter has to look in both places. Without a video the map stays empty but present.
  auto byMap = [](const std::string& app, std::optional<std::string> video) {
    WaterfallEntry entry;
    entry.internalId = app;
    entry.targetPlacement = "default";
    entry.contentAssetsUrl = std::make_shared<OrderedMap<std::string>>();
    if (video) entry.contentAssetsUrl->Add("video", *video);
    return entry;
  };
  WaterfallEntry bare;
  bare.internalId = "bare";
  // What counts is the ending of the path, in lower case. "clip.mp4?v=2" is dropped because the
  // query is ignored, "clip.MP4" stays because case matters, and "mp4.dir/clip.png" stays because
  // a folder name is no ending. Entries without any video stay as well.
  const std::vector<WaterfallEntry> entries{
      BannerEntry("mp4", "clip.mp4"),         BannerEntry("capitals", "clip.MP4"),
      BannerEntry("webm", "clip.webm"),       BannerEntry("query", "clip.mp4?v=2"),
      BannerEntry("dir", "mp4.dir/clip.png"), mixed,
      pageOnly,                               byMap("map-mp4", "http://cdn.test/x.mp4"),
      byMap("map-png", "http://cdn.test/x.png"), byMap("map-none", std::nullopt),
      bare,
  };
  const auto kept = BannerController::WithoutMp4Videos(entries);
  std::vector<std::string> ids;
  for (const auto& entry : kept) ids.push_back(entry.internalId.value_or(""));
  // The survivors keep their given order, which the index used next relies on.
  EXPECT_EQ(ids, (std::vector<std::string>{"capitals", "webm", "dir", "mixed", "page-only", "map-png", "map-none",
                                           "bare"}));
  // Index 3 is "mixed", after "capitals", "webm" and "dir"; its mp4 creative is gone and the png
  // is left.
  EXPECT_EQ(kept[3].contents->size(), 1u);
  // The contents hang on a shared pointer, so the copy in the list and `mixed` refer to the same
  // creatives. The filter must build a new list; erasing in place would change the caller's entry
  // too.
  EXPECT_EQ(mixed.contents->size(), 2u) << "the given list is left as it was";

  const auto size = BannerController::GetSupportedBannerSize();
  EXPECT_EQ(size.x, 320.0f);
  EXPECT_EQ(size.y, 50.0f);
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
