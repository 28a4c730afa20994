// The Tester GUI page "Cross-Promotion" over the cross-promotion service of a started core:
// the placement list, the show buttons with the ad's events written on the page, the banner
// pair and the availability checks; and the page without a running service.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/Assets/AssetsTypes.h"
#include "Core/Modules/CrossPromo/CrossPromoTypes.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/CrossPromo/TesterGUI/CrossPromoTesterGUIFoldout.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Assets/IAssetsService.h"
#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"
#include "Core/Modules/TesterGUIInterface/TesterGUIInterfaceTypes.h"
#include "Platform/Android/Java/CrossPromotionStore.h"
#include "Platform/Android/Java/CrossPromotionWebViews.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "tests/Core/CrossPromo/CrossPromoTestSupport.h"

namespace Velmarin::Tests::CrossPromo {
namespace {

namespace UI = ::Engine::UIElements;
using Views = Android::Java::CrossPromotionWebViews;
using TesterGUI::Foldouts::ElementFactory;

// A type of its own, so that the configuration can name it as the assets service and the tests can
// fetch the running instance with GetService.
class PageAssets : public RecordingAssets {};

void RegisterPageDoubles(System::TypeRegistrar& r) {
  RegisterIdleSource(r);
  r.Class<PageAssets>("Velmarin.Tests.CrossPromo.PageAssets")
      .Base<CoreService>()
      .Implements<Assets::IAssetsService>()
      .With<RequiredServicesAttribute>();
}

// Runs the page against a started core. Start registers types, writes the configuration, starts
// the core and fills the page; the tests then click buttons found by their text and read the
// results from the console log or from the labels at the page's end. Showing an ad also needs
// ReadyAd first and Settle after each step that involves the web views.
class CrossPromoTesterPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.SetUp();
    Android::Java::RegisterCrossPromotionClasses(Android::JavaClassRegistry::Instance());
    // The recorded views are static state, so they are reset before and after each test.
    Views::Reset();
    // ReadyAd hands out the paths of these two files as finished downloads, so they have to exist
    // before an ad is shown.
    std::ofstream(dir_.Path() / "page.html") << "<html>$asset_path_0$</html>";
    std::ofstream(dir_.Path() / "clip.mp4") << "video";
  }
  void TearDown() override {
    // Lets outstanding view work and callbacks finish while the core still runs. The second Settle
    // handles what the shutdown itself left behind, and only then are the views reset.
    Settle();
    Core::Deinitialize();
    Settle();
    Views::Reset();
    core_.TearDown();
  }
  // A core with the cross-promotion service (withService) over the recording assets.
  void Start(bool withService, const std::string& moreNodeMembers = "") {
    if (withService) {
      core_.UseRegistry(Testing::SdkModules({{Assets::ModuleName, &Assets::RegisterTypes},
                                             {ModuleName, &RegisterTypes},
                                             {"Velmarin.Tests.CrossPromo.Page", &RegisterPageDoubles},
                                             {TesterGUI::InterfaceModuleName, &TesterGUI::RegisterInterfaceTypes},
                                             {InterfaceModuleName, &RegisterInterfaceTypes}}));
    } else {
      // Registers only the Tester GUI interface types, so the core starts without a
      // cross-promotion service although the configuration below still has its node.
      core_.UseRegistry(Testing::SdkModules({{TesterGUI::InterfaceModuleName, &TesterGUI::RegisterInterfaceTypes}}));
    }
    // The automatic start is off because the test starts the core itself. The idle source and the
    // switched-off preparation leave the queues empty until a test fills them. Extra members go
    // inside the CrossPromo node after a comma, so the argument must not begin with one:
    // "additionalQueues":["level_end"] simply follows "prepareQueuesOnInit":false.
    Testing::UseConfig(
        R"({"servicesFacade":{"initializeCoreAutomatically":false,)"
        R"("servicesConfig":{"assetsServiceType":"Velmarin.Tests.CrossPromo.PageAssets"}},)"
        R"("CrossPromo":{"waterfallsSource":"Velmarin.Tests.CrossPromo.IdleSource","prepareQueuesOnInit":false)" +
        (moreNodeMembers.empty() ? std::string() : "," + moreNodeMembers) + "}}");
    // A failed ASSERT leaves only this helper, so the page stays unfilled while the calling test
    // goes on. The captured log is printed to show why the start failed.
    ASSERT_TRUE(Testing::StartCoreOrFail()) << ::testing::PrintToString(log_.Messages());
    page.FillContent(factory);
  }
  // Two rounds, because a callback run in the first may start new view work, which may in turn
  // queue another callback.
  void Settle() {
    Views::WaitIdle();
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
    Views::WaitIdle();
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
  }
  // Gives the unit's queue of `placement` one ready ad (its page and video downloaded).
  void ReadyAd(AdUnit unit, const std::string& placement) {
    const auto service = Core::GetService<CrossPromoService>();
    ASSERT_TRUE(service);
    // The waterfall data has to be set before the Succeed calls below, because those find only
    // downloads already requested.
    service->GetAdUnitController(unit)->SetWaterfallsData({Entry("a1", placement)});
    const auto assets = Core::GetService<PageAssets>();
    ASSERT_TRUE(assets);
    assets->Succeed(PageOf("a1"), (dir_.Path() / "page.html").string());
    assets->Succeed(VideoOf("a1"), (dir_.Path() / "clip.mp4").string());
  }
  std::shared_ptr<UI::Button> Button(const std::string& text, int skip = 0) {
    for (const auto& button : factory.Content()->Query<UI::Button>()) {
      // The counter goes down only when the text matches, as && stops at a different text. With
      // skip 1 the first "Show Banner" compares 1 with 0 and is passed over, and the second
      // compares 0 with 0 and is returned.
      if (button->text == text && skip-- == 0) return button;
    }
    return nullptr;
  }
  // Holds only messages of type Log, so warnings and errors do not change the line counts.
  std::vector<std::string> ConsoleLines() const { return log_.Messages(::Engine::LogType::Log); }
  // The texts of the labels at the page's end after the last widget the page built.
  std::vector<std::string> TrailingLabels() const {
    std::vector<std::string> texts;
    const auto& children = factory.Content()->Children();
    // Walks back from the last child and stops at the first one that is no label, or at the "Check
    // availability" heading. Each text is put in front, so "Shown" followed by "Hidden" on the
    // page comes out in that same order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      const auto label = std::dynamic_pointer_cast<UI::Label>(*it);
      if (!label || label->text == "Check availability") break;
      texts.insert(texts.begin(), label->text);
    }
    return texts;
  }

  Testing::CoreEnvironment core_;
  Testing::LogCapture log_;
  Testing::TempDirectory dir_;
  CrossPromoTesterGUIFoldout page;
  ElementFactory factory;
};

TEST_F(CrossPromoTesterPageTest, ThePlacementListAndTheButtonsInTheirOrder) {
  Start(true, R"("additionalQueues":["level_end"])");
  const auto dropdown = factory.Content()->Q<UI::DropdownField>();
  ASSERT_TRUE(dropdown);
  // The two fixed placements come first and the configured queue is added after them.
  EXPECT_EQ(dropdown->choices, (std::vector<std::string>{"default", "offline", "level_end"}));
  EXPECT_EQ(dropdown->value(), "default");
  std::vector<std::string> buttons;
  for (const auto& button : factory.Content()->Query<UI::Button>()) buttons.push_back(button->text);
  // "Show Banner" appears twice: once among the plain show buttons and once paired with
  // "HideBanner". That is why the Button helper takes a skip count.
  EXPECT_EQ(buttons, (std::vector<std::string>{"Show Rewarded", "Show Interstitial", "Show Banner", "Show Banner", "HideBanner",
                                               "Show MoreGames", "Is Available Rewarded", "Is Available Interstitial",
                                               "Is Available Banner", "Is Available MoreGames"}));
  // Setting the value must reach the page itself, since the buttons use the page's placement and
  // not the dropdown's.
  dropdown->SetValue("level_end");
  EXPECT_EQ(page.Placement(), "level_end");
  // A new fill shows the placement the buttons use.
  ElementFactory again;
  // Fills a second, empty factory from the same page object, so the selected value can only have
  // been kept by the page.
  page.FillContent(again);
  EXPECT_EQ(again.Content()->Q<UI::DropdownField>()->value(), "level_end");
}

TEST_F(CrossPromoTesterPageTest, AShownAdWritesItsEventsAtTheEndOfThePage) {
  Start(true);
  ReadyAd(AdUnit::Interstitial, "default");
  Button("Show Interstitial")->Click();
  // The view opens and its events arrive through queued work, so the checks have to wait for it.
  // The same is true after the close below.
  Settle();
  ASSERT_EQ(Views::Shows().size(), 1u);
  // The Hidden event comes only from closing the view, so the close must happen before both labels
  // can be expected.
  ASSERT_TRUE(Views::Close(Views::View::Interstitial));
  Settle();
  EXPECT_EQ(TrailingLabels(),
            (std::vector<std::string>{"[CrossPromoTesterGUI] Interstitial Shown", "[CrossPromoTesterGUI] Interstitial Hidden"}));
  const auto messages = log_.Messages();
  // Searches for the text inside each message, so anything the log puts around it does not matter.
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.find("[CrossPromoTesterGUI] Interstitial Hidden") != std::string::npos; }));
}

TEST_F(CrossPromoTesterPageTest, ChecksAndTheBannerPairWithoutAds) {
  Start(true);
  Button("Show Rewarded")->Click();
  EXPECT_EQ(ConsoleLines().back(), "no ad");
  // Counted before HideBanner is clicked: its one line and the four checks' single lines make the
  // 5 expected at the end.
  const std::size_t before = ConsoleLines().size();
  Button("HideBanner")->Click();
  EXPECT_EQ(ConsoleLines().back(), "No Banner");
  EXPECT_FALSE(page.LastBanner());
  // Each check must write exactly one line, so the count is taken again before every click.
  const struct {
    const char* button;
    const char* line;
  } checks[] = {{"Is Available Rewarded", "[CrossPromo] Rewarded available? False"},
                {"Is Available Interstitial", "[CrossPromo] Interstitial available? False"},
                {"Is Available Banner", "[CrossPromo] Banner available? False"},
                {"Is Available MoreGames", "[CrossPromo] MoreGames available? False"}};
  for (const auto& check : checks) {
    const std::size_t lines = ConsoleLines().size();
    Button(check.button)->Click();
    EXPECT_EQ(ConsoleLines().size(), lines + 1) << check.button;
    EXPECT_EQ(ConsoleLines().back(), check.line);
  }
  EXPECT_EQ(ConsoleLines().size(), before + 5);
  // The banner pair's show without a banner ad says so on the page.
  Button("Show Banner", 1)->Click();
  EXPECT_EQ(TrailingLabels(), (std::vector<std::string>{"No banner"}));
}

TEST_F(CrossPromoTesterPageTest, WithoutTheServiceTheButtonsOnlySaySo) {
  Start(false);
  // One button from each kind: a full-screen show, a banner show and an availability check. They
  // are still on the page without the service, but a click only writes the console line and adds
  // no label.
  for (const char* button : {"Show Rewarded", "Show Banner", "Is Available MoreGames"}) {
    Button(button)->Click();
    EXPECT_EQ(ConsoleLines().back(), "[CrossPromoTesterGUI] The cross-promotion service is not running: nothing done") << button;
  }
  EXPECT_TRUE(TrailingLabels().empty());
}

}  // namespace
}  // namespace Velmarin::Tests::CrossPromo
