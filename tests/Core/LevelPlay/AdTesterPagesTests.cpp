// The Tester GUI pages of the ads layer ("Advertisements Tester") and of the mediation
// network ("LevelPlay"), over the real advertisements service and the simulated mediation SDK.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Advertisements/TesterGUI/AdvertisementsFoldout.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/Config/LevelPlayConfigNode.h"
#include "Core/Modules/LevelplayAdvertisementsProvider/TesterGUI/LevelPlayFoldout.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"
#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/UIElements/UIDocument.h"
#include "tests/Core/LevelPlay/LevelPlayTestSupport.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Tests::LevelPlay {
namespace {

namespace UI = ::Engine::UIElements;
using Advertisements::TesterGUI::AdvertisementsFoldout;
using TesterGUI::Foldouts::ElementFactory;

// The direct children of `element` of type W.
template <class W>
std::vector<std::shared_ptr<W>> ChildrenOf(const UI::VisualElement& element) {
  std::vector<std::shared_ptr<W>> found;
  for (const auto& child : element.Children()) {
    // The cast also accepts types derived from W. Only one level is searched, which keeps a unit's
    // nested log and status sections out of the list of units.
    if (auto typed = std::dynamic_pointer_cast<W>(child)) found.push_back(std::move(typed));
  }
  return found;
}

// The count in skip goes down only when the text matches, because the && stops before it
// otherwise. With skip = 1 the second button with that exact text is returned. The result is null
// when there are too few, which tests use to assert that a button is absent; those that click it
// rely on it being there.
std::shared_ptr<UI::Button> ButtonOf(UI::VisualElement& element, const std::string& text, int skip = 0) {
  for (const auto& button : element.Query<UI::Button>()) {
    if (button->text == text && skip-- == 0) return button;
  }
  return nullptr;
}

std::vector<std::string> LabelTexts(UI::VisualElement& element) {
  std::vector<std::string> texts;
  for (const auto& label : element.Query<UI::Label>()) texts.push_back(label->text);
  return texts;
}

// Matches a part of a line, since many log lines end in details a test does not fix.
bool Contains(const std::vector<std::string>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

class AdTesterPageTest : public LevelPlayTest {
 protected:
  // A started core with the real ads layer on the mediation network (consent not needed).
  void StartWithAds(bool realAds = true) {
    // Turning realAds off drops the ads layer but still starts the core with the tester pages,
    // which is how tests see the page without a controller. A failed assertion here ends only this
    // helper, not the calling test.
    CoreSetup setup;
    setup.consent = false;
    setup.realAds = realAds;
    setup.ads = realAds;
    setup.testerPages = true;
    StartCore(setup, R"("appKey":"k")");
    ASSERT_TRUE(Core::IsInitialized());
  }
  // Needs a started core, so tests call StartWithAds first. The finders below search what this has
  // put into the factory.
  void Fill() { page.FillContent(factory); }

  std::vector<std::shared_ptr<UI::Foldout>> Units() { return ChildrenOf<UI::Foldout>(*factory.Content()); }
  // Compares the whole title and returns null when there is no such unit.
  std::shared_ptr<UI::Foldout> Unit(const std::string& name) {
    for (const auto& unit : Units()) {
      if (unit->text == name) return unit;
    }
    return nullptr;
  }
  // The unit's log section ("Logs (N)") and status section ("Status ...").
  static std::shared_ptr<UI::Foldout> Sub(UI::Foldout& unit, const std::string& prefix) {
    // A prefix is needed because the log title carries a running count: "Logs (0)" turns into
    // "Logs (1)" with the first line.
    for (const auto& section : ChildrenOf<UI::Foldout>(unit)) {
      if (section->text.starts_with(prefix)) return section;
    }
    return nullptr;
  }
  // The messages of a log section, oldest first (each row: time stamp, message).
  static std::vector<std::string> Lines(UI::Foldout& log) {
    std::vector<std::string> lines;
    for (const auto& row : log.Children()) {
      // Rows of another shape are skipped, so the result counts only rows with a time stamp and a
      // message.
      if (row->ChildCount() == 2) {
        if (const auto message = std::dynamic_pointer_cast<UI::Label>(row->ElementAt(1))) lines.push_back(message->text);
      }
    }
    return lines;
  }
  // One panel update of the page (the toolkit's scheduler), `ms` after the previous one.
  void Tick(std::int64_t ms = 100) {
    // The scheduler is given an absolute time, so the steps add up: two calls of Tick(16) pass 16
    // and then 32. Only Tick moves this clock; running the player does not.
    now_ += ms;
    factory.Content()->UpdateScheduledItems(now_);
  }

  AdvertisementsFoldout page;
  ElementFactory factory;
  std::int64_t now_ = 0;
};

TEST_F(AdTesterPageTest, OneSectionPerFormatAndOnlyTheBannerCanBeHidden) {
  StartWithAds();
  Fill();
  // The heading must come before every other label on the page.
  EXPECT_EQ(LabelTexts(*factory.Content()).front(), "Available ad units:");
  struct Case {
    // One row per expected section. The hide flag stands for both the Hide() and the Destroy()
    // button, which have to appear together or not at all.
    const char* unit;
    const char* status;
    bool hide;
  };
  const Case cases[] = {{"Rewarded", "Status Rewarded", false},
                        {"Interstitial", "Status Interstitial", false},
                        {"Banner", "Status Banner", true},
                        {"AppOpen", "Status AppOpen", false}};
  std::vector<std::string> titles;
  for (const auto& unit : Units()) titles.push_back(unit->text);
  // Comparing the whole list fixes the order of the sections as well as their number.
  EXPECT_EQ(titles, (std::vector<std::string>{"Rewarded", "Interstitial", "Banner", "AppOpen"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    const auto unit = Unit(c.unit);
    ASSERT_TRUE(unit);
    EXPECT_FALSE(unit->value());
    EXPECT_EQ(static_cast<bool>(ButtonOf(*unit, "Hide()")), c.hide);
    EXPECT_EQ(static_cast<bool>(ButtonOf(*unit, "Destroy()")), c.hide);
    // Skipping one match proves that each call has two buttons: the first makes the plain call,
    // the second the call with a callback.
    EXPECT_TRUE(ButtonOf(*unit, "Prepare()", 1) && ButtonOf(*unit, "Show()", 1));
    const auto log = Sub(*unit, "Logs (");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->text, "Logs (0)");
    EXPECT_TRUE(log->value());
    // An opacity that was never set reads as 0 and fails the check, so the resting value of 0.7
    // has to be set explicitly.
    EXPECT_FLOAT_EQ(log->style.opacity.value_or(0.0f), 0.7f);
    const auto status = Sub(*unit, "Status ");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, c.status);
    EXPECT_FALSE(status->value());
  }
  // The mediation serves every format but the app-open ads: those have no provider row.
  EXPECT_TRUE(ButtonOf(*Sub(*Unit("Rewarded"), "Status "), "Prepare"));
  // "Prepare" without parentheses is the button of a provider row; "Prepare()" is the
  // controller's. ButtonOf compares the full text, so the two are not confused.
  EXPECT_FALSE(ButtonOf(*Sub(*Unit("AppOpen"), "Status "), "Prepare"));
}

TEST_F(AdTesterPageTest, StatePrepareLogsTheCallThenTheReadyEvent) {
  StartWithAds();
  Fill();
  const auto unit = Unit("Rewarded");
  // Sections start closed and a closed one logs nothing, so it must be opened before the click.
  unit->SetValue(true);
  ButtonOf(*unit, "Prepare()")->Click();
  // The Ready event arrives only after the simulated load, so the page needs running time before
  // the log is read.
  RunFor(5.0);
  const auto log = Sub(*unit, "Logs (");
  const auto lines = Lines(*log);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "→ Called: Prepare(\"default\");");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "← Ready event"), lines.end());
  // Nothing was cleared, so the count in the title equals the number of rows.
  EXPECT_EQ(log->text, "Logs (" + std::to_string(lines.size()) + ")");
}

TEST_F(AdTesterPageTest, CallbackShowLogsTheResultFormOfItsFormat) {
  StartWithAds();
  Fill();
  // The result and finished texts are only the fixed parts of their lines; what follows them is
  // left open and matched by Contains.
  struct Case {
    const char* unit;
    const char* sent;
    const char* result;
    const char* finished;
    const char* sdkShow;
  };
  const Case cases[] = {
      {"Rewarded", "→ Called: Show(OnShowResult,\"default\");", "← ShowResult Callback: Rewarded WasRewarded:True Result: ",
       "← Finished Success:True Rewarded:True Clicked:False \nLevelPlayRewardedProvider", "showRewardedVideo(default)"},
      {"Interstitial", "→ Called: Show(OnShowResult,\"default\");", "← ShowResult Callback for Interstitial Result: ",
       "← Finished Success:True Clicked:False  \nLevelPlayInterstitialProvider", "showInterstitial(default)"},
  };
  // Gives the ads time to load before the first show.
  RunFor(5.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    const auto unit = Unit(c.unit);
    unit->SetValue(true);
    // Emptied for each case, so the SDK call found below was caused by this click.
    ClearSdkCalls();
    // The second Show() button is the one that passes a callback, which the expected line shows as
    // OnShowResult.
    ButtonOf(*unit, "Show()", 1)->Click();
    // Long enough for the simulated ad to be shown and closed; the Finished line comes only at the
    // end.
    RunFor(12.0);
    const auto lines = Lines(*Sub(*unit, "Logs ("));
    EXPECT_TRUE(Contains(lines, c.sent));
    EXPECT_TRUE(Contains(lines, c.result)) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, c.finished)) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "← Showing event"));
    const auto calls = SdkCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), c.sdkShow), calls.end()) << ::testing::PrintToString(calls);
    // The interstitial's line has no reward part.
    if (std::string(c.unit) == "Interstitial") {
      EXPECT_FALSE(Contains(lines, "WasRewarded"));
    }
  }
}

TEST_F(AdTesterPageTest, AClosedSectionLogsNothingAndClearKeepsTheCount) {
  StartWithAds();
  Fill();
  const auto unit = Unit("Interstitial");
  const auto log = Sub(*unit, "Logs (");
  unit->SetValue(true);
  ButtonOf(*unit, "Prepare()")->Click();
  // Read straight after the click with no time run, so the only line is the call itself.
  ASSERT_EQ(Lines(*log).size(), 1u);
  // While the section is closed, neither the two clicks nor the events of the next 12 seconds may
  // add a row or raise the count.
  unit->SetValue(false);
  ButtonOf(*unit, "Prepare()")->Click();
  ButtonOf(*unit, "Show()")->Click();
  RunFor(12.0);
  EXPECT_EQ(Lines(*log).size(), 1u);
  EXPECT_EQ(log->text, "Logs (1)");

  unit->SetValue(true);
  // The Clear button sits in the header of the log section, so the search starts there. Clearing
  // removes the rows but leaves the title at "Logs (1)".
  ButtonOf(*log->header, "Clear")->Click();
  EXPECT_TRUE(Lines(*log).empty());
  EXPECT_EQ(log->text, "Logs (1)");
  ButtonOf(*unit, "Prepare()")->Click();
  // The call, and the Ready event of the unit that is ready already.
  const auto lines = Lines(*log);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "→ Called: Prepare(\"default\");");
  // The count carries on from the one line logged before clearing: with two new rows the title
  // reads "Logs (3)".
  EXPECT_EQ(log->text, "Logs (" + std::to_string(1 + lines.size()) + ")");
}

TEST_F(AdTesterPageTest, ANewLineFlashesTheLogAndItFadesBackToRest) {
  // Without the ads layer no event comes back: the lines are the page's own.
  StartWithAds(/*realAds=*/false);
  Fill();
  const auto unit = Unit("Rewarded");
  unit->SetValue(true);
  const auto log = Sub(*unit, "Logs (");
  ButtonOf(*unit, "Prepare()")->Click();
  // The opacity is checked after a panel update, because the page changes its style from scheduled
  // work.
  Tick(16);
  EXPECT_FLOAT_EQ(log->style.opacity.value_or(0.0f), 1.0f);
  // Frames of the virtual clock: the fade lowers the opacity by 0.6 per second.
  float last = 1.0f;
  // Falling from 1 to 0.7 at 0.6 per second takes half a second, which the 60 frames have to
  // cover. Each round moves both clocks: the player's for the elapsed time and the panel's so that
  // the scheduled fade runs.
  for (int frame = 0; frame < 60; ++frame) {
    ::Engine::Player::RunFrames(1);
    Tick(16);
    const float now = log->style.opacity.value_or(0.0f);
    // The fade may pause but never rise. The assertion stops the test at the first frame that
    // breaks this.
    ASSERT_LE(now, last);
    last = now;
  }
  // The upper bound leaves a little room above the resting value, and the lower bound shows that
  // the fade stops at 0.7 and does not run on to 0.
  EXPECT_LT(last, 0.72f);
  EXPECT_GE(last, 0.7f);
  // A new line starts again from 1.
  ButtonOf(*unit, "Prepare()")->Click();
  Tick(16);
  EXPECT_FLOAT_EQ(log->style.opacity.value_or(0.0f), 1.0f);
}

TEST_F(AdTesterPageTest, TheStatusShowsTheProvidersAndTheCurrentOne) {
  StartWithAds();
  Fill();
  RunFor(5.0);
  const auto unit = Unit("Rewarded");
  unit->SetValue(true);
  const auto status = Sub(*unit, "Status ");
  // These are shared pointers to the live labels, so texts written by later updates can be read
  // without searching again.
  const auto labels = ChildrenOf<UI::Label>(*status);
  // The provider's name, its state line, the caption and the controller line.
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[0]->text, "LevelPlay");
  Tick();
  // Closed: nothing refreshed.
  EXPECT_EQ(labels[1]->text, "Status: ");
  EXPECT_EQ(labels[3]->text, "Controller status:");
  // The state lines are refreshed only when both the unit and its status section are open; until
  // now just the unit was.
  status->SetValue(true);
  Tick();
  EXPECT_EQ(labels[1]->text, "   Status: [Ready]\n   [Ready:True]");
  EXPECT_EQ(labels[3]->text, "Active provider: [LevelPlay]\n[Ready:True] [State:Ready]");
  EXPECT_EQ(labels[0]->style.backgroundColor, ::Engine::Color(0.6f, 0.3f, 0.7f, 0.8f));

  // Closing the unit's section stops the controller line, reopening resumes it.
  unit->SetValue(false);
  // A marker written by hand shows whether an update touched the label: if it survives the tick,
  // nothing was refreshed.
  labels[3]->text = "stale";
  Tick();
  EXPECT_EQ(labels[3]->text, "stale");
  unit->SetValue(true);
  Tick();
  EXPECT_EQ(labels[3]->text, "Active provider: [LevelPlay]\n[Ready:True] [State:Ready]");
}

TEST_F(AdTesterPageTest, AProviderShowGoesStraightToTheProviderWithItsOwnPlacement) {
  StartWithAds();
  Fill();
  RunFor(5.0);
  const auto unit = Unit("Rewarded");
  const auto log = Sub(*unit, "Logs (");
  const std::size_t before = Lines(*log).size();
  ClearSdkCalls();
  // The provider's own button uses the placement "testergui", whereas the controller's buttons use
  // "default", so the SDK call tells which path was taken.
  ButtonOf(*Sub(*unit, "Status "), "Show")->Click();
  RunFor(0.5);
  const auto calls = SdkCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "showRewardedVideo(testergui)"), calls.end()) << ::testing::PrintToString(calls);
  // Not through the controller: it reports no show of its own.
  const auto lines = Lines(*log);
  EXPECT_FALSE(Contains(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()), "WillShow"));
}

TEST_F(AdTesterPageTest, WithoutTheAdsServiceTheButtonsSaySoAndCallNothing) {
  // Created before the core starts, so that errors logged during the start and while the page is
  // filled are both caught.
  Velmarin::Testing::LogCapture capture;
  StartWithAds(/*realAds=*/false);
  Fill();
  // The four sections are built even without a controller behind them.
  EXPECT_EQ(Units().size(), 4u);
  EXPECT_TRUE(Contains(capture.Messages(::Engine::LogType::Error), "IRewardedAdResult] Controller was not returned"));
  const auto unit = Unit("Rewarded");
  unit->SetValue(true);
  ClearSdkCalls();
  ButtonOf(*unit, "Prepare()", 1)->Click();
  // The full comparison shows that the call is still logged as asked, followed by the reason it
  // went nowhere, and nothing else.
  EXPECT_EQ(Lines(*Sub(*unit, "Logs (")),
            (std::vector<std::string>{"→ Called: .Prepare(OnPrepare,\"default\");", "← No controller: not called"}));
  EXPECT_TRUE(SdkCalls().empty());
  const auto status = Sub(*unit, "Status ");
  // The section itself exists, but without a controller it gets no provider rows and no state
  // labels.
  EXPECT_EQ(status->ChildCount(), 0u);
}

TEST_F(AdTesterPageTest, AfterTheCoreStoppedTheButtonsCallNothing) {
  StartWithAds();
  Fill();
  RunFor(5.0);
  const auto unit = Unit("Rewarded");
  unit->SetValue(true);
  // Opened now so that the tick at the end refreshes the controller line.
  Sub(*unit, "Status ")->SetValue(true);
  Core::Deinitialize();
  // Cleared after the stop, so calls made by the shutdown itself are not counted against the
  // buttons.
  ClearSdkCalls();
  ButtonOf(*unit, "Show()")->Click();
  ButtonOf(*Sub(*unit, "Status "), "Show")->Click();
  RunFor(1.0);
  EXPECT_TRUE(SdkCalls().empty()) << ::testing::PrintToString(SdkCalls());
  const auto lines = Lines(*Sub(*unit, "Logs ("));
  // Only the last line is compared, since earlier events may have logged lines of their own.
  EXPECT_EQ(lines.back(), "← The core is not running (stopped or re-initialising): not called");
  Tick();
  // The controller line is the last label of the status section, behind the provider rows.
  EXPECT_EQ(ChildrenOf<UI::Label>(*Sub(*unit, "Status ")).back()->text, "No controller");
}

TEST_F(AdTesterPageTest, EachShowOfTheToolListensAnewAndTheOldPanelsStopListening) {
  StartWithAds();
  const auto controller =
      Core::GetService<Advertisements::IAdvertisementsService>()->GetAdUnitController<Advertisements::IRewardedAdResult>();
  ASSERT_TRUE(controller);
  // Others may already listen to this event, so the test compares against this number and not
  // against zero.
  const std::size_t before = controller->Ready().Count();
  Fill();
  const auto oldLog = Sub(*Unit("Rewarded"), "Logs (");
  EXPECT_EQ(controller->Ready().Count(), before + 1);
  for (int show = 0; show < 3; ++show) {
    ElementFactory next;
    page.FillContent(next);
  }
  // Each fill must first drop the listener of the previous one. Without that, the three extra
  // fills would leave before + 4 listeners.
  EXPECT_EQ(controller->Ready().Count(), before + 1);
  controller->Ready().Invoke();
  EXPECT_TRUE(Lines(*oldLog).empty());
}

// ---- The mediation page

class LevelPlayPageTest : public AdTesterPageTest {
 protected:
  // Captions and values come back in one flat list, so "App Key" and its value "k" are looked up
  // in the same way.
  std::vector<std::string> Values() { return LabelTexts(*factory.Content()); }
  // This page writes into the inherited factory. The tests below never call Fill, so the content
  // is the mediation page's alone.
  Advertisements::LevelPlay::LevelPlayFoldout mediation;
};

TEST_F(LevelPlayPageTest, TheKeysAndTheAdapterListAreShownAndCopied) {
  ::Engine::Resources::RegisterText("Core/LevelPlayAdapterVersions",
                                    R"([{"name":"AdMob","version":"4.3.45"},{"name":"UnityAds","version":"4.3.36"}])");
  StartWithAds();
  // Emptied first, so text left by something else cannot pass for the copied list.
  UI::Clipboard::SetText("");
  mediation.FillContent(factory);
  const auto texts = Values();
  // Checks only that each text is present; neither the order nor the pairing of captions with
  // values is tested.
  for (const char* expected : {"App Key", "k", "AdMob ID", "invalid", "Service ID", "AdMob 4.3.45", "UnityAds 4.3.36"}) {
    EXPECT_TRUE(std::find(texts.begin(), texts.end(), expected) != texts.end()) << expected;
  }
  ButtonOf(*factory.Content(), "Copy adapter versions:")->Click();
  // The copied form differs from the labels: a heading, a colon after each name and a line break
  // after every entry, so "AdMob 4.3.45" becomes "AdMob: 4.3.45".
  EXPECT_EQ(UI::Clipboard::Text(), "Android adapters:\nAdMob: 4.3.45\nUnityAds: 4.3.36\n");
}

TEST_F(LevelPlayPageTest, WithoutAnAdapterListTheLabelSaysSo) {
  ::Engine::Resources::RegisterText("Core/LevelPlayAdapterVersions", "");
  StartWithAds();
  mediation.FillContent(factory);
  EXPECT_TRUE(Contains(Values(), "Adapter info not available.\nThis is normal when running in editor."));
  // The copy button is left out altogether when there is no list to copy.
  EXPECT_FALSE(ButtonOf(*factory.Content(), "Copy adapter versions:"));
}

TEST_F(LevelPlayPageTest, TheTestSuiteStartsTheSdkFirstAndOpensOnlyOnceItHasStarted) {
  // The consent double holds the start: the advertising-identifier answer is not known yet.
  CoreSetup setup;
  // StartWithAds is not used here because it switches the consent part off, and this test depends
  // on it.
  setup.testerPages = true;
  StartCore(setup, R"("appKey":"k")");
  ASSERT_TRUE(Core::IsInitialized());
  mediation.FillContent(factory);
  // Compares whole entries, so "init(k)" counts only a start with exactly this app key.
  const auto count = [](const std::vector<std::string>& calls, const std::string& name) {
    return std::count(calls.begin(), calls.end(), name);
  };
  ButtonOf(*factory.Content(), "Test Suite")->Click();
  RunFor(2.0);
  EXPECT_EQ(count(SdkCalls(), "launchTestSuite()"), 0);
  // The click alone must not start the SDK while the consent answer is open.
  EXPECT_EQ(count(SdkCalls(), "init(k)"), 0);
  // Both answers are set before the event is raised, so a listener that reads them on the event
  // already finds them granted.
  ConsentScript().advertisingIdentifier = Privacy::ConsentStatus::Granted;
  ConsentScript().services[std::string(Advertisements::LevelPlay::LevelPlayConfigNode::DefaultServiceId)] = Privacy::ConsentStatus::Granted;
  Consent()->ConsentChanged().Invoke(Privacy::ConsentType::AdvertisingIdentifier);
  RunFor(5.0);
  EXPECT_EQ(count(SdkCalls(), "init(k)"), 1);
  // The earlier click is remembered: the suite opens once the SDK is up, without a second click.
  EXPECT_EQ(count(SdkCalls(), "launchTestSuite()"), 1);
  ButtonOf(*factory.Content(), "Test Suite")->Click();
  // With the SDK running the suite opens within the click itself, so no time has to pass before
  // the check.
  EXPECT_EQ(count(SdkCalls(), "launchTestSuite()"), 2);
  // Counted beforehand because the start may already have made this call; only the increase by one
  // belongs to the click.
  const auto checks = count(SdkCalls(), "validateIntegration()");
  ButtonOf(*factory.Content(), "Validate Integration")->Click();
  EXPECT_EQ(count(SdkCalls(), "validateIntegration()"), checks + 1);
}

}  // namespace
}  // namespace Velmarin::Tests::LevelPlay
