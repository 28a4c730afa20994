// The cross-promotion banner provider over the real banner unit and the simulated banner
// view: a banner counts as showing as soon as its show call returned, a show without a banner
// ad stays a failed one, hiding and destroying reach the library's view.

#include <gtest/gtest.h>

#include "Core/Modules/CrossPromo/WebView/Banner.h"
#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviders.h"
#include "tests/Core/CrossPromoProviders/ProviderTestSupport.h"

namespace Velmarin::Tests::CrossPromoProviders {
namespace {

using Advertisements::AdState;
using States = std::vector<AdState>;

class BannerProviderTest : public ProviderFixture {
 protected:
  void SetUp() override {
    // The library state is forgotten both before the core starts here and after it has stopped in
    // TearDown, so no case inherits a banner set up by an earlier one. Two cases of the table rely
    // on this: both expect Initialize as their first call.
    Banner::ForgetLibrary();
    ProviderFixture::SetUp();
    // An ASSERT in the base SetUp returns from that function alone, so without this check the
    // provider would be built with no running service.
    if (HasFatalFailure()) return;
    std::ofstream(dir_.Path() / "banner.html") << "<html><img src=\"$asset_path_0$\"></html>";
    std::ofstream(dir_.Path() / "still.png") << "image";
    provider_ = std::make_shared<CrossPromoBannerProvider>();
    // ShowHideScripts runs SetUp again on the same fixture object, so states of the previous case
    // would still be in the vector.
    states_.clear();
    provider_->StateChanged().Add([this](AdState state) { states_.push_back(state); });
  }
  void TearDown() override {
    provider_.reset();
    ProviderFixture::TearDown();
    Banner::ForgetLibrary();
  }
  // A banner of app "b1" for the default placement, its page and picture downloaded.
  void FillBanner() {
    WaterfallEntry entry = Entry("b1", "default");
    entry.contents = std::make_shared<Contents>(Contents{std::make_shared<Content>(
        std::make_shared<Asset>(PageOf("b1")), std::make_shared<Asset>("http://cdn.test/b1.png"))});
    // The data goes in first, then both addresses the content was built with are answered, so
    // neither asset of the entry stays pending.
    service_->GetAdUnitController(AdUnit::Banner)->SetWaterfallsData({entry});
    assets_->Succeed(PageOf("b1"), (dir_.Path() / "banner.html").string());
    assets_->Succeed("http://cdn.test/b1.png", (dir_.Path() / "still.png").string());
  }
  // Keeps the order of the calls and drops those made on other views.
  static std::vector<std::string> BannerCalls() {
    std::vector<std::string> names;
    for (const auto& call : Views::Calls())
      if (call.view == Views::View::Banner) names.push_back(call.method);
    return names;
  }

  std::shared_ptr<CrossPromoBannerProvider> provider_;
  States states_;
};

struct BannerCase {
  const char* name;
  bool withAd;
  bool hideBeforeItsReport;
  States atOnce;       // right after Show
  States afterFrames;  // once the library reported
  bool wasSuccess;
  std::vector<std::string> calls;
};

// In the first case Showing appears twice after the frames: once from Show itself and once from
// the library's report. Hiding before that report ends the show, so the late report adds no state
// and both lists are equal.
const BannerCase BannerCases[] = {
    {"shown", true, false, {AdState::WillShow, AdState::Showing}, {AdState::WillShow, AdState::Showing, AdState::Showing},
     true, {"Initialize", "SetAdEventListener", "ShowBanner"}},
    {"no banner ad", false, false, {AdState::ShowFailed}, {AdState::ShowFailed}, false, {}},
    {"hidden before the library's report", true, true,
     {AdState::WillShow, AdState::Showing, AdState::Finished}, {AdState::WillShow, AdState::Showing, AdState::Finished},
     true, {"Initialize", "SetAdEventListener", "ShowBanner", "HideBanner"}},
};

TEST_F(BannerProviderTest, ShowHideScripts) {
  for (const BannerCase& c : BannerCases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once, so each case first undoes the previous one. The
    // framework's own TearDown then matches the last SetUp.
    TearDown();
    SetUp();
    ASSERT_FALSE(HasFatalFailure());
    if (c.withAd) FillBanner();
    provider_->Show("menu");
    // Held before Hide so that the checks below read this show's result, whatever the provider
    // keeps after the show ends.
    const auto result = provider_->CurrentResult();
    if (c.hideBeforeItsReport) provider_->Hide();
    // No frame has run yet, so this sees just what Show and Hide report before they return.
    EXPECT_EQ(states_, c.atOnce);
    EXPECT_EQ(result->WasSuccess(), c.wasSuccess);
    EXPECT_EQ(result->Placement(), "menu");
    Frames(3);
    EXPECT_EQ(states_, c.afterFrames);
    EXPECT_EQ(BannerCalls(), c.calls);
    EXPECT_EQ(provider_->HideRequested(), c.hideBeforeItsReport);
  }
}

TEST_F(BannerProviderTest, DestroyUnloadsTheBannerItHolds) {
  provider_->Destroy();
  EXPECT_TRUE(BannerCalls().empty()) << "nothing held, nothing unloaded";
  FillBanner();
  provider_->Show("menu");
  Frames(3);
  provider_->Destroy();
  Frames(3);
  const auto calls = BannerCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "UnloadBanner");
  // Destroy ran twice, but the first call held no ad, so the line with True is logged once.
  EXPECT_EQ(LogLines("[CrossPromoBannerProvider] Destroying banner (current ad exists? True)"), 1u);
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromoProviders
