// The cross-promotion More Games provider over the real More Games catalogue and the
// simulated More Games view: ready once the catalogue page is there, shown and closed.

#include <gtest/gtest.h>

#include "Core/Modules/CrossPromo/Model/DisplayedAdInfo.h"
#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviders.h"
#include "tests/Core/CrossPromoProviders/ProviderTestSupport.h"

namespace Velmarin::Tests::CrossPromoProviders {
namespace {

using Advertisements::AdState;
using States = std::vector<AdState>;

constexpr const char* PageUrl = "https://cdn.test/moregames/catalogue.html";

class MoreGamesProviderTest : public ProviderFixture {
 protected:
  void SetUp() override {
    ProviderFixture::SetUp();
    // Stops here if the core did not start, as the asserts in the base SetUp do not end this
    // function.
    if (HasFatalFailure()) return;
    std::ofstream(dir_.Path() / "catalogue.html") << "<html>$whitelist_0$</html>";
    provider_->StateChanged().Add([this](AdState state) { states_.push_back(state); });
  }
  void TearDown() override {
    provider_.reset();
    ProviderFixture::TearDown();
  }
  // The catalogue of two games with its page downloaded.
  void FillCatalogue() {
    // Both games are keyed by the same id that their info carries as bundle and promoted app.
    OrderedMap<std::shared_ptr<IAdInfo>> games;
    for (const char* id : {"g1", "g2"}) {
      auto info = std::make_shared<DisplayedAdInfo>();
      info->bundleId = id;
      info->promotedAppId = id;
      games.Add(id, info);
    }
    service_->MoreGames()->SetMoreGamesData(std::string(PageUrl), games);
    // Answers the page download for the same address the catalogue was just given; until then the
    // page is not there to show.
    assets_->Succeed(PageUrl, (dir_.Path() / "catalogue.html").string());
  }

  // Built with the fixture object, so the provider exists before SetUp starts the core; its state
  // handler is added only after that start.
  std::shared_ptr<CrossPromoMoreGamesProvider> provider_ = std::make_shared<CrossPromoMoreGamesProvider>();
  States states_;
};

TEST_F(MoreGamesProviderTest, ReadyOnceTheCatalogueIsThereThenShownAndClosed) {
  provider_->Prepare("menu");
  // No frame has run yet, so both Preparing reports come from within the single Prepare call.
  EXPECT_EQ(states_, (States{AdState::Preparing, AdState::Preparing}));
  FillCatalogue();
  // 31 frames at 60 per second are just over half a second, time for the waiting preparation to
  // look again and find the catalogue without a second Prepare.
  Frames(31);
  EXPECT_EQ(states_, (States{AdState::Preparing, AdState::Preparing, AdState::Ready}));

  provider_->Show("menu");
  Frames(2);
  EXPECT_EQ(states_, (States{AdState::Preparing, AdState::Preparing, AdState::Ready, AdState::WillShow, AdState::Showing}));
  ASSERT_TRUE(Views::OnScreen(Views::View::MoreGames));
  // Taken while the view is on screen, so the success and placement checks after the close read
  // the result of this very show.
  const auto result = provider_->CurrentResult();
  ASSERT_TRUE(std::dynamic_pointer_cast<MoreGamesResult>(result));
  ASSERT_TRUE(Views::Close(Views::View::MoreGames));
  Frames(3);
  EXPECT_EQ(states_.back(), AdState::Finished);
  EXPECT_TRUE(result->WasSuccess());
  EXPECT_EQ(result->Placement(), "menu");
  EXPECT_FALSE(provider_->CurrentAd());
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromoProviders
