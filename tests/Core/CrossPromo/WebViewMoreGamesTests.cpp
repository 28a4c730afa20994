// More Games over the simulated publisher library: the page download, the whitelist of
// installed games in the show's contents, the event script of a show (shown, clicks,
// impressions, hidden), one live ad until the view is hidden, reports the page gets wrong, a
// view that reports "hidden" twice, and shows the library refuses.

#include <gtest/gtest.h>

#include <fstream>

#include "Core/Modules/CrossPromo/Controllers/MoreGamesController.h"
#include "Core/Modules/CrossPromo/WebView/MoreGames.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "tests/Core/CrossPromo/WebViewFixture.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

using ::Engine::LogType;

// Already an https address, so it is fetched unchanged and the answer given in ReadyMoreGames
// matches the request.
constexpr const char* PageUrl = "https://cdn.test/moregames/catalogue.html";

// One snapshot per product, in the given order, each with its own impression address.
OrderedMap<std::shared_ptr<IAdInfo>> Games(const std::vector<std::string>& ids) {
  OrderedMap<std::shared_ptr<IAdInfo>> games;
  for (const auto& id : ids) {
    auto info = std::make_shared<DisplayedAdInfo>();
    info->bundleId = id;
    info->promotedAppId = id;
    info->impressionTrackingUrls = std::make_shared<TextList>(TextList{"https://track.test/seen/" + id});
    info->clickTrackingUrls = std::make_shared<TextList>();
    games.Add(id, info);
  }
  return games;
}

// Adds the More Games controller, the filter that decides which games count as installed, and a
// catalogue page on disk. A test sets a catalogue, answers its page download and takes the ad,
// then feeds page reports through the simulated view.
class WebViewMoreGamesTest : public WebViewFixture {
 protected:
  void SetUp() override {
    WebViewFixture::SetUp();
    if (HasFatalFailure()) return;
    controller_ = service_->MoreGames();
    ASSERT_TRUE(controller_);
    // The cast reaches the test filter behind the service's interface, so a test can set the
    // installed games directly.
    filter_ = std::dynamic_pointer_cast<ListFilter>(service_->AdFilter());
    ASSERT_TRUE(filter_);
    std::ofstream(dir_.Path() / "catalogue.html") << "<html>$whitelist_0$</html>";
  }
  void TearDown() override {
    controller_.reset();
    WebViewFixture::TearDown();
  }

  // The catalogue of `ids` with its page downloaded, and its ad (events recorded).
  std::shared_ptr<MoreGames> ReadyMoreGames(const std::vector<std::string>& ids = {"g1", "g2", "g3"}) {
    // Each call sets a new catalogue with fresh snapshots, which also makes its games eligible for
    // impressions again.
    controller_->SetMoreGamesData(std::string(PageUrl), Games(ids));
    assets_->Succeed(PageUrl, (dir_.Path() / "catalogue.html").string());
    return NextAd();
  }
  // Takes an ad from the catalogue already set. Handlers are added on each call, so asking twice
  // while the same ad is alive would record its events twice. The placement name is arbitrary, as
  // More Games has one ad for any placement.
  std::shared_ptr<MoreGames> NextAd() {
    auto ad = std::dynamic_pointer_cast<MoreGames>(controller_->GetAdForPlacement(std::string("anything")));
    if (ad) Record(*ad);
    return ad;
  }
  std::shared_ptr<MoreGames> ShownMoreGames() {
    auto ad = ReadyMoreGames();
    if (!ad) return ad;
    ad->Show();
    Settle();
    return ad;
  }
  std::vector<std::string> PingedGames() const {
    std::vector<std::string> games;
    // Lists the games in the order their impressions were sent; a game pinged twice would appear
    // twice.
    for (const auto& [game, endpoints] : TargetLog::splitImpressions) games.push_back(game);
    return games;
  }

  std::shared_ptr<MoreGamesController> controller_;
  std::shared_ptr<ListFilter> filter_;
};

struct WhitelistCase {
  std::vector<std::string> installed;
  std::string whitelist;
};

TEST_F(WebViewMoreGamesTest, ShowSendsThePageWithTheInstalledGamesInCatalogueOrder) {
  const std::vector<std::string> catalogue{"g5", "g2", "g1", "g4", "g3"};
  // The whitelist holds the installed games that are in the catalogue, in catalogue order. With
  // g5, g2, g1, g4, g3 in the catalogue and g4, g5 installed it reads "g5, g4"; "other" is not in
  // the catalogue and is left out, and with nothing installed the text is empty.
  const std::vector<WhitelistCase> cases{{{}, ""}, {{"g4", "g5"}, "g5, g4"}, {{"g3", "other"}, "g3"}};
  for (const auto& c : cases) {
    filter_->installed = c.installed;
    // Clears the library's records, so each round can expect exactly one show and a complete list
    // of calls.
    Views::Reset();
    events_.clear();
    auto ad = ReadyMoreGames(catalogue);
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->Uid().size(), 36u);
    ad->Show();
    Settle();
    const auto shows = Views::Shows();
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].view, Views::View::MoreGames);
    EXPECT_EQ(shows[0].adId, ad->Uid());
    EXPECT_EQ(shows[0].page, "<html>$whitelist_0$</html>") << "the view loaded the downloaded page";
    EXPECT_EQ(shows[0].contents, "{\"$whitelist_0$\":\"" + c.whitelist + "\"}");
    // The listener follows the show call here, while a banner sets its listener first. It is set
    // anew for the show of each round.
    EXPECT_EQ(CallsOf(Views::View::MoreGames), (std::vector<std::string>{"ShowMoreGames", "SetAdEventListener"}));
    EXPECT_EQ(events_, std::vector<std::string>{"Shown"});
    EXPECT_TRUE(service_->IsFullscreenAdCurrentlyDisplayed());

    ASSERT_TRUE(Views::Close(Views::View::MoreGames));
    Settle();
    EXPECT_EQ(events_, (std::vector<std::string>{"Shown", "Hidden"}));
    EXPECT_TRUE(ad->IsDestroyed());
    EXPECT_FALSE(service_->IsFullscreenAdCurrentlyDisplayed());
    EXPECT_FALSE(controller_->IsDisplaying());
  }
}

TEST_F(WebViewMoreGamesTest, OneLiveAdUntilTheViewIsHiddenThenAFreshOneShowsAgain) {
  auto ad = ReadyMoreGames();
  ASSERT_TRUE(ad);
  EXPECT_EQ(controller_->GetAdForPlacement(std::nullopt), ad) << "the same ad until it is shown and hidden";
  ad->Show();
  Settle();
  // A second request while the view is open must not reach the library; the warning is its whole
  // effect, and the number of shows stays at one.
  controller_->ShowMoreGames();
  EXPECT_TRUE(log_.Contains(LogType::Warning, "[MoreGamesController]  The More Games ad is already being displayed. "
                                              "Calling ShowMoreGames method while it is displayed won't do anything."));
  EXPECT_EQ(Views::Shows().size(), 1u);
  Views::Close(Views::View::MoreGames);
  Settle();

  Exceptions::SetThrowExceptions(true);
  EXPECT_THROW(ad->Show(), System::SystemException) << "a hidden ad is destroyed";
  Exceptions::SetThrowExceptions(false);
  events_.clear();
  // The catalogue is not set again: after the closing, the controller makes a new ad from the same
  // data, with an id of its own.
  auto next = NextAd();
  ASSERT_TRUE(next);
  EXPECT_NE(next->Uid(), ad->Uid());
  next->Show();
  Settle();
  EXPECT_EQ(events_, std::vector<std::string>{"Shown"});
  ASSERT_EQ(Views::Shows().size(), 2u);
  EXPECT_EQ(Views::Shows()[1].adId, next->Uid());
}

TEST_F(WebViewMoreGamesTest, ClicksRunEachGamesClickChainAndRaiseClickedAtOnce) {
  filter_->installed = {"g2"};
  auto ad = ShownMoreGames();
  ASSERT_TRUE(ad);
  Views::Click(Views::View::MoreGames, R"({"type":"click","platformId":"g2"})");
  Settle();
  // Clicked is raised when the report arrives, so it does not tell whether the click went through.
  // The answer comes later and only updates the snapshot.
  EXPECT_EQ(events_, (std::vector<std::string>{"Shown", "Clicked"})) << "before the click chain answers";
  ASSERT_EQ(TargetLog::clicks.size(), 1u);
  EXPECT_EQ(TargetLog::clicks[0], std::make_pair(AdUnit::MoreGames, std::string("g2")));
  TargetLog::AnswerClicks(true);
  Settle();
  // The answer marks just the clicked game; g1 in the same catalogue stays unclicked. The
  // installed state follows from the filter set at the start.
  const auto g2 = *controller_->AdInfos().Find("g2");
  EXPECT_TRUE(g2->AlreadyClicked());
  EXPECT_TRUE(g2->IsInstalled());
  EXPECT_FALSE((*controller_->AdInfos().Find("g1"))->AlreadyClicked());

  // A game the catalogue does not know, and reports the page got wrong: logged, no click.
  Views::Click(Views::View::MoreGames, R"({"type":"click","platformId":"nope"})");
  Views::Click(Views::View::MoreGames, "{not json");
  Views::Click(Views::View::MoreGames, "");
  Settle();
  EXPECT_TRUE(log_.Contains(LogType::Error, "[MoreGamesController]  Could not find click target for nope."));
  EXPECT_TRUE(log_.Contains(LogType::Error, "[MoreGamesController]  error deserializing callback data {not json."));
  EXPECT_TRUE(log_.Contains(LogType::Error, "[MoreGamesController]  Could not find click target for ."))
      << "an empty report names no game";
  // None of the three reports above reaches the click target, so the count is still the one for
  // g2.
  EXPECT_EQ(TargetLog::clicks.size(), 1u);
  EXPECT_EQ(events_, (std::vector<std::string>{"Shown", "Clicked", "Clicked", "Clicked"}))
      << "a report naming a game raises Clicked, known or not";
}

struct ImpressionCase {
  std::vector<std::string> reports;
  std::vector<std::string> pinged;
};

TEST_F(WebViewMoreGamesTest, EachGameIsPingedOncePerCatalogue) {
  // In the first case g1 is repeated within a report and g2 across two reports, yet each is pinged
  // once, in the order first seen. In the second, "ghost" is logged and skipped without holding up
  // g3. In the last, three unreadable reports, one of them valid JSON of the wrong shape, do not
  // stop the readable one after them.
  const std::vector<ImpressionCase> cases{
      {{R"({"type":"impression","platformIds":["g1","g1","g2"]})", R"({"type":"impression","platformIds":["g2","g3"]})"},
       {"g1", "g2", "g3"}},
      {{R"({"type":"impression","platformIds":["ghost","g3"]})"}, {"g3"}},
      {{R"({"type":"impression","platformIds":[]})"}, {}},
      {{"{not json", R"({"platformIds":)", "[1,2]", R"({"type":"impression","platformIds":["g1"]})"}, {"g1"}},
  };
  for (const auto& c : cases) {
    TargetLog::Clear();
    Views::Reset();
    auto ad = ShownMoreGames();  // a new catalogue: every game may be pinged again
    ASSERT_TRUE(ad);
    for (const auto& report : c.reports) ASSERT_TRUE(Views::Impression(Views::View::MoreGames, report));
    Settle();
    EXPECT_EQ(PingedGames(), c.pinged) << c.reports[0];
    // The ad has to be closed before the next round, because the controller keeps one live ad
    // until its view is hidden.
    Views::Close(Views::View::MoreGames);
    Settle();
  }
  EXPECT_TRUE(log_.Contains(LogType::Error, "[MoreGamesController]  Could not find analytics data for ghost."));
  EXPECT_TRUE(log_.Contains(LogType::Log, "[MoreGamesController]  Impression data count = 0 first item ."));
  EXPECT_TRUE(log_.Contains(LogType::Error,
                            "[MoreGamesController]  Encountered error deserializing callback data {not json."));
  ASSERT_FALSE(TargetLog::splitImpressions.empty());
  // The record is cleared at the start of each round, so the first entry is the last case's g1,
  // with the address from its own snapshot.
  EXPECT_EQ(TargetLog::splitImpressions[0].second, std::vector<std::string>{"https://track.test/seen/g1"});
}

// Once an ad is hidden, nothing that still arrives under its id may raise events or bring back the
// displayed state. An unknown event name is logged all the same.
TEST_F(WebViewMoreGamesTest, ReportsForAnAdAlreadyGoneChangeNothing) {
  auto ad = ShownMoreGames();
  ASSERT_TRUE(ad);
  Views::SetHiddenTwice(true);
  ASSERT_TRUE(Views::Close(Views::View::MoreGames));
  Settle();
  EXPECT_EQ(events_, (std::vector<std::string>{"Shown", "Hidden"})) << "the second \"hidden\" finds no ad";
  // Late reports of the gone view.
  MoreGamesController::HandleAdEvent(ad->Uid(), "shown", "true");
  MoreGamesController::HandleAdEvent(ad->Uid(), "shown", "false");
  MoreGamesController::HandleAdEvent(ad->Uid(), "click", R"({"type":"click","platformId":"g1"})");
  MoreGamesController::HandleAdEvent(ad->Uid(), "resized", "x");
  EXPECT_EQ(events_, (std::vector<std::string>{"Shown", "Hidden"}));
  EXPECT_TRUE(log_.Contains(LogType::Error, "[MoreGamesController]  Unrecognized More Games event resized for id " +
                                                ad->Uid() + " and data: x."));
  TargetLog::AnswerClicks(true);
  Settle();
  // The late "shown" with "true" did not put the controller back into the displaying state, which
  // would have blocked further shows.
  EXPECT_FALSE(controller_->IsDisplaying());
}

TEST_F(WebViewMoreGamesTest, UnreadableShowResultChangesNothing) {
  auto ad = ShownMoreGames();
  ASSERT_TRUE(ad);
  // Neither true nor false: More Games logs it and keeps the ad on display. A banner treats the
  // same text as a failed show and unloads.
  MoreGamesController::HandleAdEvent(ad->Uid(), "shown", "maybe");
  EXPECT_TRUE(log_.Contains(LogType::Error, "[MoreGamesController]  Shown error parsing parameter maybe."));
  EXPECT_EQ(events_, std::vector<std::string>{"Shown"});
  EXPECT_TRUE(controller_->IsDisplaying());
  EXPECT_TRUE(service_->IsFullscreenAdCurrentlyDisplayed());
}

// Two points of failure: the show call is accepted but its page does not load, or the call into
// the library itself fails.
enum class Refusal { PageFailsToLoad, JavaError };

TEST_F(WebViewMoreGamesTest, AShowTheLibraryRefusesLeavesMoreGamesAbleToShowAgain) {
  for (const Refusal refusal : {Refusal::PageFailsToLoad, Refusal::JavaError}) {
    Views::Reset();
    events_.clear();
    auto ad = ReadyMoreGames();
    ASSERT_TRUE(ad);
    if (refusal == Refusal::PageFailsToLoad)
      Views::FailNextLoad(Views::View::MoreGames);
    else
      Views::FailNextCall(Views::View::MoreGames);
    ad->Show();
    Settle();
    // Both ways have to look the same from outside: one ShowFailed and no displayed state left
    // behind, in the controller or in the service.
    EXPECT_EQ(events_, std::vector<std::string>{"ShowFailed"});
    EXPECT_FALSE(controller_->IsDisplaying());
    EXPECT_FALSE(service_->IsFullscreenAdCurrentlyDisplayed());

    // The same catalogue shows at the next try.
    auto again = std::dynamic_pointer_cast<MoreGames>(controller_->GetAdForPlacement(std::nullopt));
    ASSERT_TRUE(again);
    // The controller may hand back the same ad or a new one. Recording the same ad again would
    // enter each event twice and break the list below.
    if (again != ad) Record(*again);
    again->Show();
    Settle();
    EXPECT_EQ(events_, (std::vector<std::string>{"ShowFailed", "Shown"}));
    // Ends this round's show, so the second kind of refusal starts with nothing on display.
    Views::Close(Views::View::MoreGames);
    Settle();
  }
  const auto errors = log_.Messages(LogType::Error);
  // Two rounds but one error line: only one of the two refusals is logged as a failure to open.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("[MoreGamesController]  Could not open MoreGames: ", 0), 0u) << errors[0];
}

// An address as handed to the controller and the one that must be requested for it.
struct AddressCase {
  std::string given;
  std::string fetched;
};

TEST_F(WebViewMoreGamesTest, ThePageIsFetchedOverHttpsAndMoreGamesIsAvailableOnceItIsThere) {
  const std::vector<AddressCase> cases{
      {"http://cdn.test/more.html", "https://cdn.test/more.html"},
      {"http://cdn.test/more.html?back=http://game.test/", "https://cdn.test/more.html?back=http://game.test/"},
      {"https://cdn.test/more.html", "https://cdn.test/more.html"},
      {"http://127.0.0.1:8787/moregames/catalogue.html", "http://127.0.0.1:8787/moregames/catalogue.html"},
      {"http://localhost/more.html", "http://localhost/more.html"},
      {"http://127.0.0.1.evil.test/more.html", "https://127.0.0.1.evil.test/more.html"},
  };
  for (const auto& c : cases) {
    // Emptied for each case so that the single request found is the one this address caused.
    assets_->requested.clear();
    controller_->SetMoreGamesData(c.given, Games({"g1"}));
    ASSERT_EQ(assets_->requested.size(), 1u) << c.given;
    EXPECT_EQ(assets_->requested[0], c.fetched) << c.given;
  }
  // The downloads have been requested but none is answered yet, and without its page More Games
  // offers neither availability nor an ad.
  EXPECT_FALSE(controller_->IsAvailable());
  EXPECT_FALSE(controller_->GetAdForPlacement(std::nullopt));
  assets_->Fail("https://cdn.test/more.html", 503, "Service Unavailable");
  EXPECT_TRUE(log_.Contains(LogType::Error, "[MoreGamesController]  Could not download asset https://cdn.test/more.html "
                                            "with error Service Unavailable status code 503."));
  // A failed download is logged with its status and must not count as a page that is there.
  EXPECT_FALSE(controller_->IsAvailable());
  assets_->Succeed("http://127.0.0.1:8787/moregames/catalogue.html", (dir_.Path() / "catalogue.html").string());
  EXPECT_TRUE(controller_->IsAvailable());
  // Availability does not depend on the placement: once a page is there, any name gets the same
  // answer.
  EXPECT_TRUE(controller_->IsAdAvailableForPlacement(std::string("any placement")));

  assets_->requested.clear();
  // An empty address must be caught before the download step: it is logged and nothing is
  // requested.
  controller_->SetMoreGamesData(std::string(), Games({"g1"}));
  EXPECT_TRUE(assets_->requested.empty());
  EXPECT_TRUE(log_.Contains(LogType::Error, "[MoreGamesController]  Empty content url!"));
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
