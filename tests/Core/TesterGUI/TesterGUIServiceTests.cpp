// The service: page discovery, order and visibility, show and hide with the stored state,
// the binding of the shipped layout, the status line and the core's stop.

#include <gtest/gtest.h>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/TesterGUI/Configuration/PrefsParam.h"
#include "Core/Modules/TesterGUI/FpsCounter/IFpsCounter.h"
#include "Core/Modules/TesterGUI/OutputPanel/OutputPanel.h"
#include "Core/Modules/TesterGUI/TesterGUIDocumentHandler.h"
#include "Platform/Engine/Input/InputScript.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Runtime/Format.h"
#include "tests/Core/TesterGUI/TesterGUIFixture.h"

namespace Velmarin::TesterGUI::Testing {
namespace {

namespace UI = ::Engine::UIElements;
using ::Engine::PlayerPrefs;

// Keeps the base's empty ExtraModules, so these tests run without the hooked page and the
// recording frame-time counter registered further down.
class TesterGUIServiceTest : public TesterGUITest {};

// Pages exist although the tool is closed: creating them belongs to core success, while filling
// them waits for Show.
TEST_F(TesterGUIServiceTest, TheStartCountsAsSucceededAndPagesComeAtCoreSuccess) {
  StartCore();
  const auto service = Service();
  ASSERT_TRUE(service);
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_TRUE(service->IsInitialized());
  EXPECT_TRUE(service->ArePagesCreated());
  EXPECT_FALSE(service->IsVisible()) << "nothing stored, no showOnStartup: the tool stays closed";
  EXPECT_FALSE(log_->Contains(::Engine::LogType::Error, "Core initialization failed"));
}

TEST_F(TesterGUIServiceTest, PagesAreSortedByClassNameAndHiddenOrBrokenOnesLeftOut) {
  StartCore();
  std::vector<std::string> names;
  for (const auto& page : Service()->ToolFoldouts()) names.push_back(page->Name());
  // Alpha, beta (case aside), Empty, ThrowingFill, UserJourney, Zeta; Hidden is off by
  // default and Broken throws when created.
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "Empty", "ThrowingFill", "User Journey", "Zeta"}));
  // Counts Zeta's constructor alone, so 1 means one instance of that page, not one page in total.
  EXPECT_EQ(PageJournal::created, 1);
  EXPECT_TRUE(log_->Contains(::Engine::LogType::Error,
                             "[TesterGUIService] Error while  creating foldout of type Velmarin.Tests.BrokenCtorFoldout: no page today."));
  // The count covers pages switched off by visibility. The page that failed in its constructor has
  // its own error line and is not part of the 1.
  EXPECT_TRUE(log_->Contains(::Engine::LogType::Log,
                             "[TesterGUI] not displaying 1 foldouts (HiddenFoldout) as they were disabled in ConfigNode."));
}

// Zeta is listed twice, first false and then true; it stays out, which shows that the first entry
// decides. Hidden is turned on against its attribute and Alpha off against the default. Entries
// and the log line use class names such as ZetaFoldout, whereas the page list shows Name().
TEST_F(TesterGUIServiceTest, ConfiguredVisibilityOverridesTheDefaultBothWaysAndTheFirstEntryWins) {
  StartCore(R"("enabledStatusConfiguration":{"foldoutStatus":[
      {"foldoutName":"HiddenFoldout","enabled":true},
      {"foldoutName":"AlphaFoldout","enabled":false},
      {"foldoutName":"ZetaFoldout","enabled":false},
      {"foldoutName":"ZetaFoldout","enabled":true}]})");
  std::vector<std::string> names;
  for (const auto& page : Service()->ToolFoldouts()) names.push_back(page->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"beta", "Empty", "Hidden", "ThrowingFill", "User Journey"}));
  EXPECT_TRUE(log_->Contains(::Engine::LogType::Log,
                             "[TesterGUI] not displaying 2 foldouts (AlphaFoldout,  ZetaFoldout) as they were disabled in ConfigNode."));
}

TEST_F(TesterGUIServiceTest, ShowBindsTheLayoutStoresTheStateAndReportsThePageCount) {
  StartCore();
  std::vector<bool> visibility;
  // Subscribed before Show so that its change is caught; the single `true` expected below also
  // proves that the event is raised once.
  Service()->OnVisibilityChanged().Add([&](bool visible) { visibility.push_back(visible); });
  Service()->Show();
  ASSERT_TRUE(Service()->IsVisible());
  EXPECT_EQ(PlayerPrefs::GetInt("TesterGUIVisibilityKey"), 1);
  EXPECT_EQ(visibility, std::vector<bool>{true});
  // Sections only for pages with content; the throwing page is logged and left out.
  EXPECT_EQ(SectionTitles(), (std::vector<std::string>{"Alpha", "beta", "Zeta"}));
  // The throwing page had already added a label, yet it gets no section: partial content is
  // dropped and the pages after it, such as Zeta, are still built.
  EXPECT_TRUE(LogHas(*log_, ::Engine::LogType::Error, "[TesterGUI] Exception while getting foldout content for ThrowingFill: "));
  // Pages that stay empty count; pages left out at creation do not.
  EXPECT_EQ(StatusText(), "TesterGUI started with 6 foldouts.");
  // Holds because no page has been opened yet; a stored last page would start open.
  for (const auto& section : Sections()) {
    EXPECT_TRUE(section->ClassListContains("foldout-toolbar"));
    EXPECT_FALSE(section->value()) << "sections start closed";
  }
  const auto header = Root()->Q<UI::Label>("appHeader");
  ASSERT_TRUE(header);
  EXPECT_EQ(header->text, "[" + ::Engine::Application::ProductName() + "  " + ::Engine::Application::Identifier() + "]  " +
                              ::Engine::Application::Version());
  // The layout's placeholder went; the console's content took its place.
  const auto output = Root()->Q("OutputPanel");
  ASSERT_TRUE(output);
  EXPECT_FALSE(output->Q("OutputPlaceholder"));
  // Exactly one child proves that the console replaced the placeholder instead of being added
  // beside it.
  ASSERT_EQ(output->ChildCount(), 1u);
  EXPECT_EQ(output->ElementAt(0), Service()->Console()->ContentElement());
  EXPECT_EQ(Root()->Q<UI::ScrollView>("ToolbarPanel")->horizontalScrollerVisibility, UI::ScrollerVisibility::Hidden);
}

// A second Show must leave the bound document alone: the fill count and the root pointer are taken
// after the first call and compared after the second.
TEST_F(TesterGUIServiceTest, ShowingTwiceDoesNotRebindAndHidingTwiceStoresOnce) {
  StartCore();
  Service()->Show();
  const int filled = PageJournal::filled;
  const auto root = Root();
  Service()->Show();
  EXPECT_EQ(PageJournal::filled, filled);
  EXPECT_EQ(Root(), root);

  Service()->Hide();
  EXPECT_FALSE(Service()->IsVisible());
  EXPECT_EQ(PlayerPrefs::GetInt("TesterGUIVisibilityKey"), 1 - 1);
  EXPECT_FALSE(Root()) << "the document is disabled";
  // The value 7 is neither the 1 stored by Show nor the 0 stored by Hide, so finding it unchanged
  // shows that the second Hide wrote nothing.
  PlayerPrefs::SetInt("TesterGUIVisibilityKey", 7);
  Service()->Hide();
  EXPECT_EQ(PlayerPrefs::GetInt("TesterGUIVisibilityKey"), 7) << "hiding a hidden tool stores nothing";
}

// Zeta is constructed once and filled twice: pages live as long as the service's list, while their
// elements are rebuilt at every Show. Page state kept in members therefore survives a hide, but
// references to elements from an earlier fill do not belong to the new document.
TEST_F(TesterGUIServiceTest, EveryShowFillsThePagesAgainFromTheSameInstances) {
  StartCore();
  Service()->Show();
  Service()->Hide();
  Service()->Show();
  EXPECT_EQ(PageJournal::created, 1);
  EXPECT_EQ(PageJournal::filled, 2);
  EXPECT_EQ(SectionTitles(), (std::vector<std::string>{"Alpha", "beta", "Zeta"}));
}

// Closing from inside the tool takes the same route as Hide, including the stored 0, so the tool
// would stay closed at the next start.
TEST_F(TesterGUIServiceTest, TheCloseButtonHidesAndStoresTheHiddenState) {
  StartCore();
  Service()->Show();
  const auto close = Root()->Q<UI::Button>("CloseButton");
  ASSERT_TRUE(close);
  close->Click();
  EXPECT_FALSE(Service()->IsVisible());
  EXPECT_EQ(PlayerPrefs::GetInt("TesterGUIVisibilityKey"), 0);
  EXPECT_FALSE(TesterGUIDocumentHandler::IsVisibleStatic());
}

// The key press is scripted input, so frames have to run before the result is checked; the stored
// 0 tells this close apart from a core stop, which leaves 1.
TEST_F(TesterGUIServiceTest, EscapeClosesTheToolLikeTheCloseButton) {
  StartCore();
  Service()->Show();
  ::Engine::InputScript::PressKey(::Engine::KeyCode::Escape);
  ::Engine::Player::RunFrames(2);
  EXPECT_FALSE(Service()->IsVisible());
  EXPECT_EQ(PlayerPrefs::GetInt("TesterGUIVisibilityKey"), 0);
}

// Separates two ways of hiding. A user's close stores 0, but a core stop keeps the stored 1, and
// that value is what reopens the tool after the restart. Storing the hidden state during the stop
// would break this.
TEST_F(TesterGUIServiceTest, TheCoreStopHidesWithoutStoringSoTheToolComesBackAfterARestart) {
  StartCore();
  Service()->Show();
  Core::Deinitialize();
  EXPECT_FALSE(TesterGUIDocumentHandler::IsVisibleStatic());
  EXPECT_EQ(PlayerPrefs::GetInt("TesterGUIVisibilityKey"), 1);
  // Starts again without a new configuration; showOnStartup is not set, so the reopening can only
  // come from the stored value.
  Velmarin::Testing::StartCoreOrFail();
  ASSERT_TRUE(Service());
  EXPECT_TRUE(Service()->IsVisible()) << "the stored state reopens the tool at core success";
}

// No test code calls Show here, so the setting alone opens the tool, and the status line shows
// that the binding ran in full.
TEST_F(TesterGUIServiceTest, ShowOnStartOpensTheToolAtCoreSuccess) {
  StartCore(R"("generalConfiguration":{"showOnStartup":true})");
  EXPECT_TRUE(Service()->IsVisible());
  EXPECT_EQ(StatusText(), "TesterGUI started with 6 foldouts.");
}

// The slider value is the toolbar's share in percent and the console gets the rest: 34 leaves 66,
// and 80 leaves 20. Both widths must change together to keep the sum at 100.
TEST_F(TesterGUIServiceTest, TheSplitSliderSetsThePanelWidthsAndIsStored) {
  StartCore();
  Service()->Show();
  const auto split = Root()->Q<UI::Slider>("ConsolePosSlider");
  ASSERT_TRUE(split);
  EXPECT_FLOAT_EQ(split->lowValue(), 20.0f);
  EXPECT_FLOAT_EQ(split->highValue(), 80.0f);
  EXPECT_FLOAT_EQ(split->value(), 34.0f);
  EXPECT_EQ(Root()->Q("ToolbarPanel")->style.widthPercent, 34.0f);
  EXPECT_EQ(Root()->Q("OutputPanel")->style.widthPercent, 66.0f);
  split->SetValue(80.0f);
  EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_TESTERGUI_LAYOUT"), "80");
  EXPECT_EQ(Root()->Q("ToolbarPanel")->style.widthPercent, 80.0f);
  EXPECT_EQ(Root()->Q("OutputPanel")->style.widthPercent, 20.0f);
  EXPECT_EQ(StatusText(), "Layout split 80");
  Service()->Hide();
  Service()->Show();
  // The slider is looked up again because the layout is bound anew at each Show; the 80 comes from
  // the stored preference, not from the old element.
  EXPECT_FLOAT_EQ(Root()->Q<UI::Slider>("ConsolePosSlider")->value(), 80.0f);
  EXPECT_EQ(Root()->Q("ToolbarPanel")->style.widthPercent, 80.0f);
}

TEST_F(TesterGUIServiceTest, TheDpiSliderSetsThePanelSettingsWhenItMoves) {
  StartCore();
  // Written before Show because the stored value is applied while binding: referenceDpi is already
  // 200 before the slider moves, and 250 afterwards.
  PlayerPrefs::SetString("TesterGuiPrefs_TESTERGUI_DPI", "200");
  Service()->Show();
  UI::UIDocument* doc = TesterGUIDocumentHandler::Instance().Doc();
  ASSERT_TRUE(doc && doc->panelSettings());
  EXPECT_EQ(doc->panelSettings()->GetName(), "TesterGUI");
  EXPECT_FLOAT_EQ(doc->panelSettings()->sortingOrder, 100.0f);
  EXPECT_FLOAT_EQ(doc->panelSettings()->referenceDpi, 200.0f);
  Root()->Q<UI::Slider>("ScreenScaleSlider")->SetValue(250.0f);
  EXPECT_FLOAT_EQ(doc->panelSettings()->referenceDpi, 250.0f);
  EXPECT_EQ(StatusText(), "Setting dpi: 250");
  EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_TESTERGUI_DPI"), "250");
}

// One page title is stored, so opening Zeta after beta replaces it. Closing Zeta leaves the
// preference in place, and at the next Show Zeta opens while beta, opened earlier, stays closed.
TEST_F(TesterGUIServiceTest, TheLastOpenedPageOpensAgainAtTheNextShow) {
  StartCore();
  Service()->Show();
  Section("beta")->SetValue(true);
  Section("Zeta")->SetValue(true);
  Section("Zeta")->SetValue(false);  // closing stores nothing
  EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_FoldoutPref"), "Zeta");
  Service()->Hide();
  Service()->Show();
  EXPECT_TRUE(Section("Zeta")->value());
  EXPECT_FALSE(Section("beta")->value());
}

TEST_F(TesterGUIServiceTest, KitButtonsReportOnTheStatusLineBeforeTheirAction) {
  StartCore();
  Service()->Show();
  const auto button = ButtonNamed(*Section("Zeta"), "Run Zeta");
  ASSERT_TRUE(button);
  std::string statusAtAction;
  // Reads the status line in the middle of the click, which a check after Click() could not do: by
  // then the order of report and action is no longer visible.
  button->AddClicked([&] { statusAtAction = StatusText(); });
  button->Click();
  EXPECT_EQ(PageJournal::clicks, std::vector<std::string>{"zeta"});
  EXPECT_EQ(statusAtAction, "Run Zeta clicked");
}

// The first click happens before the stop so that a kit still tied to the first service would be
// caught: the second click has to reach the status line of the document now shown.
TEST_F(TesterGUIServiceTest, KitButtonsReportToTheServiceOfARestartedCore) {
  StartCore();
  Service()->Show();
  ButtonNamed(*Section("Zeta"), "Run Zeta")->Click();
  Core::Deinitialize();
  Velmarin::Testing::StartCoreOrFail();  // the stored state reopens the tool
  ASSERT_TRUE(Service() && Service()->IsVisible());
  ButtonNamed(*Section("Zeta"), "Run Zeta")->Click();
  EXPECT_EQ(StatusText(), "Run Zeta clicked") << "the new tool's status line, not the stopped one's";
}

// A message sent while hidden is neither kept nor replayed. The next Show writes its own page
// count, which also replaces "first".
TEST_F(TesterGUIServiceTest, TheStatusLineDropsMessagesWhileHidden) {
  StartCore();
  Service()->Show();
  Service()->DisplayStatus("first");
  Service()->Hide();
  Service()->DisplayStatus("while hidden");
  Service()->Show();
  EXPECT_EQ(StatusText(), "TesterGUI started with 6 foldouts.");
}

// The page itself is still created and counted among the 6; it merely has no content to show in
// this setup, so no section is made for it.
TEST_F(TesterGUIServiceTest, TheUserJourneyPageHasNoSectionWithoutAnAttributionService) {
  StartCore();
  Service()->Show();
  EXPECT_FALSE(Section("User Journey"));
}

}  // namespace
}  // namespace Velmarin::TesterGUI::Testing

namespace Velmarin::TesterGUI::Testing {
namespace {

// A page with the start and stop hooks, and a frame-time counter that records what the
// service forwards to it.
struct HookJournal {
  static inline std::vector<std::string> calls;
};

// Its content is empty on purpose: the start and stop hooks are expected even though the page gets
// no section.
class HookedFoldout : public virtual ITesterGUIFoldout, public virtual IStartOnTesterGUIServiceInitialize {
 public:
  std::string Name() const override { return "Hooked"; }
  void FillContent(IElementFactory&) override {}
  void OnInitialize() override { HookJournal::calls.push_back("page initialize"); }
  void OnDeinitialize() override { HookJournal::calls.push_back("page deinitialize"); }
};

// Derives from CoreService so that it can be registered and run as a service of the core, and
// writes each forwarded call to the journal in place of measuring anything.
class RecordingFpsCounter : public CoreService, public virtual FpsCounter::IFpsCounter {
 public:
  void SetVisbile(bool visible) override { HookJournal::calls.push_back(visible ? "fps shown" : "fps hidden"); }
  void PlaceFPSMarker() override { HookJournal::calls.push_back("fps marker"); }
  // Records all four numbers, so swapped or altered fields would show: {0.1, 0.2, 0.5, 0.25}
  // becomes "fps rect 0.1 0.2 0.5 0.25".
  void SetNormalizedRect(::Engine::Rect rect) override {
    HookJournal::calls.push_back(System::Format("fps rect {0} {1} {2} {3}", rect.x, rect.y, rect.width, rect.height));
  }

 protected:
  void Initialize() override {}
  void Deinitialize() override {}
};

void RegisterHooks(System::TypeRegistrar& r) {
  // Both interfaces are named in the registration as well as in the class, so the page is declared
  // to the type registry as a foldout and as a hook receiver.
  r.Class<HookedFoldout>("Velmarin.Tests.HookedFoldout").Implements<ITesterGUIFoldout, IStartOnTesterGUIServiceInitialize>();
  r.Class<RecordingFpsCounter>("Velmarin.Tests.RecordingFpsCounter").Base<CoreService>().Implements<FpsCounter::IFpsCounter>();
}

class TesterGUIHooksTest : public TesterGUITest {
 protected:
  std::vector<System::ModuleDefinition> ExtraModules() const override { return {{"Velmarin.Tests.TesterGUIHooks", &RegisterHooks}}; }
  void SetUp() override {
    // The journal is static, so entries from an earlier test must go before the base setup and the
    // core start can add new ones.
    HookJournal::calls.clear();
    TesterGUITest::SetUp();
  }
};

// The tool is never shown here: the hooks follow the service's start and stop, not its visibility.
// Comparing the whole list also proves that each hook ran once.
TEST_F(TesterGUIHooksTest, PagesWithHooksHearTheStartAndTheStop) {
  StartCore();
  EXPECT_EQ(HookJournal::calls, std::vector<std::string>{"page initialize"});
  Core::Deinitialize();
  EXPECT_EQ(HookJournal::calls, (std::vector<std::string>{"page initialize", "page deinitialize"}));
}

// The page's hook comes first because the core start precedes the four calls. The counter's
// PlaceFPSMarker takes no argument, so the marker's text does not appear in the journal.
TEST_F(TesterGUIHooksTest, TheFrameTimeOperationsGoToTheCounterWhenOneRuns) {
  StartCore();
  Service()->ShowFPSCounter();
  Service()->PlaceFPSMarker("");
  Service()->SetFPSPosition({0.1f, 0.2f, 0.5f, 0.25f});
  Service()->HideFPSCounter();
  EXPECT_EQ(HookJournal::calls, (std::vector<std::string>{"page initialize", "fps shown", "fps marker",
                                                           "fps rect 0.1 0.2 0.5 0.25", "fps hidden"}));
}

TEST_F(TesterGUIServiceTest, WithoutACounterTheFrameTimeOperationsDoNothing) {
  StartCore();
  // Comparing the number of log lines before and after shows that a missing counter is passed over
  // silently, with no warning or error.
  const std::size_t lines = log_->Count();
  Service()->ShowFPSCounter();
  Service()->PlaceFPSMarker("marker");
  Service()->SetFPSPosition({0, 0, 1, 1});
  Service()->HideFPSCounter();
  EXPECT_EQ(log_->Count(), lines);
}

// Each subscriber counts into a local: three frames give three draws, and the quit comes last so
// that it cannot affect the draw count already checked.
TEST_F(TesterGUIServiceTest, TheHostRelaysTheImmediateModePassAndTheQuit) {
  StartCore();
  Service()->Show();
  int draws = 0, quits = 0;
  TesterGUIDocumentHandler::Instance().ImmediateDrawEvent.Add([&] { ++draws; });
  TesterGUIDocumentHandler::Instance().ApplicationQuitEvent.Add([&] { ++quits; });
  ::Engine::Player::RunFrames(3);
  EXPECT_EQ(draws, 3) << "one pass per frame";
  ::Engine::Player::Quit();
  EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace Velmarin::TesterGUI::Testing
