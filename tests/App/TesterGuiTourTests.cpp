// The player's `--tester-gui` run: the ads layer's, the mediation's and the cross-promotion
// network's pages are discovered and printed, and a scripted tap on the advertisements page
// shows a rewarded ad whose events the page's log lists.

#ifdef VELMARIN_PLAYER

#include <gtest/gtest.h>

#include <string>

#include "tests/App/PlayerRun.h"
#include "tests/Support/TempDirectory.h"

namespace {

using Velmarin::Testing::RunPlayer;

TEST(PlayerTesterGui, TheTourPrintsTheAdPagesAndAScriptedTapShowsARewardedAd) {
  Velmarin::Testing::TempDirectory scratch;
  const auto run = RunPlayer({"--persistent-data", (scratch.Path() / "data").string(), "--frames", "120", "--tester-gui",
                              "--log-level", "warning"},
                             scratch.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* page : {"--- Page \"Advertisements Tester\"", "--- Page \"LevelPlay\"", "--- Page \"Cross-Promotion\""}) {
    EXPECT_NE(run.out.find(page), std::string::npos) << page;
  }
  const auto at = [&](const std::string& text, std::size_t from = 0) { return run.out.find(text, from); };
  const std::size_t log = at("--- Scripted rewarded ad: the log");
  ASSERT_NE(log, std::string::npos) << run.out;
  EXPECT_NE(at("Scripted rewarded ad: ready"), std::string::npos);
  EXPECT_NE(at("Scripted rewarded ad: show ended"), std::string::npos);
  // In the log: the call, then the show's events and its result, in that order.
  const std::size_t sent = at("→ Called: Show(OnShowResult,\"default\");", log);
  const std::size_t showing = at("← Showing event", sent);
  const std::size_t finished = at("← Finished Success:True Rewarded:True Clicked:False", showing);
  const std::size_t result = at("← ShowResult Callback: Rewarded WasRewarded:True", finished);
  EXPECT_NE(sent, std::string::npos);
  EXPECT_NE(showing, std::string::npos);
  EXPECT_NE(finished, std::string::npos);
  EXPECT_NE(result, std::string::npos);
}

}  // namespace

#endif  // VELMARIN_PLAYER
