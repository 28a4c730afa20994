// The console's filter sections, the "Console" page and the "Console Log Files" page, and a
// service that requires the tool by its contract.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/Configuration/ConsoleConfiguration.h"
#include "Core/Modules/TesterGUI/Configuration/PrefsParam.h"
#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"
#include "Core/Modules/TesterGUI/Output/ConsoleFoldout.h"
#include "Core/Modules/TesterGUI/Output/ConsoleLogReplayFoldout.h"
#include "Core/Modules/TesterGUI/Output/FilterSections.h"
#include "Core/Modules/TesterGUI/OutputPanel/OutputPanel.h"
#include "Core/Modules/TesterGUI/TesterGUITypes.h"
#include "Core/Modules/TesterGUIInterface/Styles/UIStyles.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "tests/Core/TesterGUI/TesterGUIFixture.h"

namespace Velmarin::TesterGUI::Testing {
namespace {

namespace UI = ::Engine::UIElements;
namespace fs = std::filesystem;
using ::Engine::LogType;
using Output::ColorSubFilter;
using Output::ConsoleLineHandlerConfiguration;
using Output::OutputPanel;
using Output::StringFilter;
using Strings = std::vector<std::string>;

// Exact label match; the first hit in query order wins, so a label used by several sections, such
// as "Enabled", has to be looked up from its own section. Returns null when nothing matches.
std::shared_ptr<UI::Toggle> ToggleNamed(UI::VisualElement& element, const std::string& label) {
  for (const auto& toggle : element.Query<UI::Toggle>()) {
    if (toggle->label == label) return toggle;
  }
  return nullptr;
}

std::shared_ptr<UI::Slider> SliderNamed(UI::VisualElement& element, const std::string& label) {
  for (const auto& slider : element.Query<UI::Slider>()) {
    if (slider->label == label) return slider;
  }
  return nullptr;
}

// The element itself is skipped, so asking a section for a title equal to its own finds a nested
// one or null, never the section passed in.
std::shared_ptr<UI::Foldout> SubSection(UI::VisualElement& element, const std::string& title) {
  for (const auto& section : element.Query<UI::Foldout>()) {
    if (section->text == title && section.get() != &element) return section;
  }
  return nullptr;
}

Strings LabelTexts(UI::VisualElement& element) {
  Strings texts;
  for (const auto& label : element.Query<UI::Label>()) texts.push_back(label->text);
  return texts;
}

// Compares whole strings: a text that merely contains the wanted one does not count.
bool Contains(const Strings& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A file that cannot be opened gives an empty list, the same as an empty file. A final newline
// adds no extra empty line, so the counts below equal the lines written.
Strings ReadLines(const fs::path& path) {
  std::ifstream in(path);
  Strings lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Stored(const std::string& key) {
  return ::Engine::PlayerPrefs::GetString(std::string(Configuration::BoolParam::KeyPrefix) + key, "<none>");
}

// ---------------------------------------------------------------- the filter sections

class FilterSectionTest : public TesterGUITest {
 protected:
  // The rules start with enabled = false so that a test can see the section write the stored
  // choice into them. The empty preset is there to be skipped: four entries give three toggles.
  void SetUp() override {
    TesterGUITest::SetUp();
    settings.colorFilters = {{"Ads", ::Engine::Color(1, 0, 0, 1), false},
                             {"Net", ::Engine::Color(0, 1, 0, 1), false},
                             {"Core", ::Engine::Color(0, 0, 1, 1), false}};
    settings.predefinedFilters = {"QvsdkSelector", "", "Advertisements", "error"};
    config->settings = &settings;
  }
  // GetVisualElement is the call that creates the toggles and fields, so a section must not be
  // used before it. The counter is attached earlier, so changes raised while building would count
  // too; tests compare against a value taken afterwards.
  std::shared_ptr<StringFilter> BuildTextMatch() {
    auto section = std::make_shared<StringFilter>(factory, config, "Text match");
    section->onChanged.Add([this] { ++changes; });
    section->GetVisualElement();
    return section;
  }
  std::shared_ptr<ColorSubFilter> BuildColors() {
    auto section = std::make_shared<ColorSubFilter>(factory, config);
    section->onChanged.Add([this] { ++changes; });
    section->GetVisualElement();
    return section;
  }

  // The configuration keeps a plain pointer to these settings. Being declared first, they are
  // destroyed last and outlive the fixture's own hold on the configuration.
  Configuration::ConsoleConfiguration settings;
  std::shared_ptr<ConsoleLineHandlerConfiguration> config = std::make_shared<ConsoleLineHandlerConfiguration>();
  Foldouts::ElementFactory factory;
  int changes = 0;
};

// The choice is an ordered list. Presets come in configured order, a preset that is unchecked and
// checked again moves to the end, and the custom text is appended last. Typing turns "Use Custom
// Filter" on, and emptying the field turns it off. Disabling the section empties the choice but
// leaves that switch as it was.
TEST_F(FilterSectionTest, TextMatchCollectsTheCheckedPresetsAndTheCustomText) {
  // Steps: "+" enables, "-" disables, "x<i>" switches preset i, "t<text>" types into
  // "Custom:", "u0"/"u1" switches "Use Custom Filter".
  struct Case {
    Strings steps;
    Strings chosen;
    bool useCustom;
  };
  const Strings presets = {"QvsdkSelector", "Advertisements", "error"};
  const std::vector<Case> cases = {
      {{}, {}, false},
      {{"+"}, presets, false},
      {{"+", "x1"}, {"QvsdkSelector", "error"}, false},
      {{"+", "x1", "x1"}, {"QvsdkSelector", "error", "Advertisements"}, false},
      {{"+", "tnet"}, {"QvsdkSelector", "Advertisements", "error", "net"}, true},
      {{"+", "tnet", "tnetwork"}, {"QvsdkSelector", "Advertisements", "error", "network"}, true},
      {{"+", "tnet", "t"}, presets, false},
      {{"+", "tnet", "u0"}, presets, false},
      {{"+", "tnet", "u0", "u1"}, {"QvsdkSelector", "Advertisements", "error", "net"}, true},
      {{"+", "tnet", "-"}, {}, true},
      {{"+", "x0", "tnet", "-", "+"}, {"Advertisements", "error", "net"}, true},
  };
  // The store is wiped for each case; otherwise a preset unchecked or a text typed in one case
  // would be restored into the next section.
  for (const auto& c : cases) {
    ::Engine::PlayerPrefs::DeleteAll();
    const auto section = BuildTextMatch();
    ASSERT_EQ(section->createdToggles.size(), 3u);
    for (const std::string& step : c.steps) {
      if (step == "+" || step == "-") {
        section->enableToggle->SetValue(step == "+");
      } else if (step[0] == 'x') {
        // The index is a single digit, and at() throws for one beyond the three presets instead of
        // reading past the end.
        const auto& toggle = section->createdToggles.at(static_cast<std::size_t>(step[1] - '0'));
        toggle->SetValue(!toggle->value());
      } else if (step[0] == 't') {
        // A bare "t" gives an empty text, which is how a case clears the field.
        section->customField->SetValue(step.substr(1));
      } else {
        section->useCustomToggle->SetValue(step[1] == '1');
      }
    }
    // Joins the steps into a label such as "+ x1 x1 ", so a failure shows which sequence broke.
    std::string name;
    for (const auto& step : c.steps) name += step + " ";
    EXPECT_EQ(section->CurrentFilter(), c.chosen) << name;
    EXPECT_EQ(section->useCustomToggle->value(), c.useCustom) << name;
  }
}

// Two sections are built in turn over the same store, as two shows of the tool would do. Preset
// choices and the custom text survive; the section's enabled state and "Use Custom Filter" start
// off again.
TEST_F(FilterSectionTest, TextMatchStartsDisabledAndRestoresWhatWasStored) {
  {
    // The inner scope drops the first section before the second is built, so what the second shows
    // can come only from the store.
    const auto first = BuildTextMatch();
    EXPECT_EQ(first->content->text, "Text match");
    EXPECT_FALSE(first->enabled);
    EXPECT_TRUE(first->CurrentFilter().empty());
    for (const auto& toggle : first->createdToggles) {
      // A preset with nothing stored counts as checked, yet it cannot be operated until the
      // section is enabled.
      EXPECT_TRUE(toggle->value());
      EXPECT_FALSE(toggle->EnabledSelf());
    }
    EXPECT_FALSE(first->customField->EnabledSelf());
    first->enableToggle->SetValue(true);
    EXPECT_TRUE(first->customField->EnabledSelf());
    first->createdToggles[2]->SetValue(false);
    first->customField->SetValue("timeout");
  }
  // The key is the preset's text followed directly by the group name: "error" + "Preconfigured
  // Filters".
  EXPECT_EQ(Stored("errorPreconfigured Filters"), "False");
  EXPECT_EQ(Stored("Custom Filter"), "timeout");

  // The next show: the unchecked preset stays unchecked, the text is back but not chosen.
  const auto second = BuildTextMatch();
  EXPECT_FALSE(second->createdToggles[2]->value());
  EXPECT_EQ(second->customField->value(), "timeout");
  EXPECT_FALSE(second->useCustomToggle->value());
  second->enableToggle->SetValue(true);
  EXPECT_EQ(second->CurrentFilter(), (Strings{"QvsdkSelector", "Advertisements"}));
  // The page is told of every change of the choice.
  const int before = changes;
  second->createdToggles[0]->SetValue(false);
  second->customField->SetValue("slow");
  EXPECT_EQ(changes, before + 3);  // the preset, "Use Custom Filter" turned on, the text
}

// Each toggle is tied to the rule at the same index: the rule's enabled flag follows the toggle,
// while colouring as a whole follows the section's own switch.
TEST_F(FilterSectionTest, CustomColorsSwitchesTheRulesAndColouringByRule) {
  const auto section = BuildColors();
  EXPECT_EQ(section->content->text, "Custom colors");
  ASSERT_EQ(section->createdToggles.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& toggle = section->createdToggles[i];
    EXPECT_TRUE(toggle->value());
    EXPECT_FALSE(toggle->EnabledSelf());
    // The fixture set these flags to false. They are true now because an unset stored choice
    // defaults to checked and is copied into the rule during building.
    EXPECT_TRUE(settings.colorFilters[i].enabled) << "the stored choice goes to the rule";
    ASSERT_EQ(toggle->ChildCount(), 1u);
    // The toggle's only child is a swatch in the rule's colour.
    EXPECT_EQ(toggle->ElementAt(0)->style.backgroundColor, settings.colorFilters[i].color);
    EXPECT_EQ(toggle->style.paddingLeft, 20.0f);
  }
  EXPECT_TRUE(section->CurrentFilter().empty());
  section->enableToggle->SetValue(true);
  EXPECT_EQ(section->CurrentFilter(), (Strings{"Ads", "Net", "Core"}));
  EXPECT_TRUE(config->enableColorFiltering);

  section->createdToggles[1]->SetValue(false);
  EXPECT_FALSE(settings.colorFilters[1].enabled);
  // Stored under the rule's text plus the section title, so renaming either one loses the saved
  // choice.
  EXPECT_EQ(Stored("NetCustom colors"), "False");
  EXPECT_EQ(section->CurrentFilter(), (Strings{"Ads", "Core"}));

  section->enableToggle->SetValue(false);
  EXPECT_FALSE(config->enableColorFiltering);
  EXPECT_TRUE(section->CurrentFilter().empty());
}

// Enabling needs at least one checked rule at the moment of the switch. A refused attempt is not
// made good when a rule is checked later; the user has to switch off and on again.
TEST_F(FilterSectionTest, CustomColorsWithNoRuleCheckedStaysOffUntilSwitchedAgain) {
  // Must be saved before the section is built, because the toggles take their first values from
  // the store while being created.
  for (const char* rule : {"Ads", "Net", "Core"}) Configuration::BoolParam(std::string(rule) + "Custom colors").SaveValue(false);
  const auto section = BuildColors();
  section->enableToggle->SetValue(true);
  EXPECT_FALSE(section->enabled);
  EXPECT_FALSE(config->enableColorFiltering);
  section->createdToggles[0]->SetValue(true);
  EXPECT_TRUE(settings.colorFilters[0].enabled);
  EXPECT_FALSE(section->enabled) << "checking a rule does not enable the section";
  // Going to false first makes the following true a real change of value, which runs the check
  // again with "Ads" now checked.
  section->enableToggle->SetValue(false);
  section->enableToggle->SetValue(true);
  EXPECT_TRUE(section->enabled);
  EXPECT_TRUE(config->enableColorFiltering);
}

// Both kinds of section must still build when there is nothing to offer. Missing settings or
// configuration is logged as an error by the colour section but as a plain message by the text
// section.
TEST_F(FilterSectionTest, SectionsWithoutRulesOrSettingsOfferNothing) {
  struct Case {
    bool colors;
    int missing;  // 0: an empty list, 1: no console settings, 2: no configuration
    LogType kind;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {true, 0, LogType::Log, ""},
      {true, 1, LogType::Error, "[TesterGUI] no settings"},
      {true, 2, LogType::Error, "[TesterGUI] no config"},
      {false, 0, LogType::Log, ""},
      {false, 1, LogType::Log, "no settings"},
      {false, 2, LogType::Log, "no config"},
  };
  for (const auto& c : cases) {
    settings.colorFilters.clear();
    // Presets that are all empty texts amount to no presets, so no toggle may appear.
    settings.predefinedFilters = {"", ""};
    config->settings = c.missing == 1 ? nullptr : &settings;
    // Capturing starts before the section is constructed, so messages from the constructor and
    // from building are both seen.
    LogCapture log;
    std::shared_ptr<Configuration::FilterSubFoldout> section;
    if (c.missing == 2) {
      // The cast to the base pointer gives both branches of the conditional a common type; without
      // it the two unrelated shared pointers would not compile.
      section = c.colors ? std::shared_ptr<Configuration::FilterSubFoldout>(std::make_shared<ColorSubFilter>(factory, nullptr))
                         : std::make_shared<StringFilter>(factory, nullptr, "Text match");
    } else {
      section = c.colors ? std::shared_ptr<Configuration::FilterSubFoldout>(std::make_shared<ColorSubFilter>(factory, config))
                         : std::make_shared<StringFilter>(factory, config, "Text match");
    }
    const auto content = section->GetVisualElement();
    const std::string name = std::string(c.colors ? "colors " : "text ") + std::to_string(c.missing);
    EXPECT_TRUE(section->createdToggles.empty()) << name;
    if (!c.logged.empty()) {
      // Compares the whole list for that kind, so a second message of the same kind would fail as
      // well.
      EXPECT_EQ(log.Messages(c.kind), Strings{c.logged}) << name;
    }
    if (c.colors) {
      EXPECT_TRUE(Contains(LabelTexts(*content), "No color filtering presets found.")) << name;
      EXPECT_TRUE(Contains(LabelTexts(*content), "Please add color filters in config node")) << name;
      EXPECT_EQ(section->enableToggle->style.display, UI::DisplayStyle::None) << name;
      // The enable switch is hidden here but can still be set from code, and doing so must not
      // turn colouring on.
      section->enableToggle->SetValue(true);
      EXPECT_FALSE(config->enableColorFiltering) << name;
    }
  }
}

// ---------------------------------------------------------------- the "Console" page

class ConsolePageTest : public TesterGUITest {
 protected:
  // Adds the console's types to the modules the fixture starts, so the tests below run against a
  // registered console.
  std::vector<System::ModuleDefinition> ExtraModules() const override { return {{ConsoleModuleName, &RegisterConsoleTypes}}; }
  // Dereferences without a check, so it may be used only after StartCore and before the core is
  // stopped.
  OutputPanel& Console() { return *Service()->Console(); }
  ConsoleLineHandlerConfiguration& LineConfig() { return *Console().lineConfig; }
  // Shows the tool and returns the opened "Console" section.
  std::shared_ptr<UI::Foldout> ShowPage(const std::string& title = "Console") {
    Service()->Show();
    auto section = Section(title);
    if (section) section->SetValue(true);
    return section;
  }
  // Callers that need the page afterwards look it up again with Section instead of reusing the
  // element from the earlier show.
  void Reshow() {
    Service()->Hide();
    Service()->Show();
  }
  std::shared_ptr<Output::ConsoleFoldout> Page() {
    for (const auto& page : Service()->ToolFoldouts()) {
      if (auto console = std::dynamic_pointer_cast<Output::ConsoleFoldout>(page)) return console;
    }
    return nullptr;
  }
  // Keeps the list's order, so comparisons check the order of the lines as well as their content.
  static Strings Texts(const Output::MessageList& list) {
    Strings texts;
    for (const auto& m : list.list) texts.push_back(m.message);
    return texts;
  }
};

// Only direct children are collected, so the toggles inside the three sections do not show up in
// the expected order. The rest checks the defaults used with an empty store.
TEST_F(ConsolePageTest, ThePageOffersTheConsolesSwitchesInOrder) {
  StartCore();
  const auto page = ShowPage();
  ASSERT_TRUE(page);
  Strings controls;
  for (const auto& child : page->Children()) {
    if (const auto toggle = std::dynamic_pointer_cast<UI::Toggle>(child)) controls.push_back("toggle " + toggle->label);
    if (const auto button = std::dynamic_pointer_cast<UI::Button>(child)) controls.push_back("button " + button->text);
    if (const auto section = std::dynamic_pointer_cast<UI::Foldout>(child)) controls.push_back("section " + section->text);
  }
  EXPECT_EQ(controls, (Strings{"toggle Show console", "button Clear", "button Clear 2/3rd of messages", "toggle Auto scroll",
                               "toggle Line numbers", "toggle Case insensitive", "toggle Exclude (invert)",
                               "section Custom colors", "section Text match", "section Substring zoom"}));
  // First run: nothing stored.
  EXPECT_FALSE(LineConfig().lineNumbers);
  EXPECT_FALSE(LineConfig().caseInsensitive);
  EXPECT_FALSE(LineConfig().useMessageZoom);
  EXPECT_EQ(LineConfig().zoomStart, 20);
  EXPECT_EQ(LineConfig().zoomLength, 200);
  EXPECT_FALSE(Console().filtersEnabled);
  const auto zoom = SubSection(*page, "Substring zoom");
  ASSERT_TRUE(zoom);
  EXPECT_FALSE(zoom->value());
  // Slider labels are matched byte for byte, including the padding spaces and the escaped
  // characters, so any change to the labels must be repeated here.
  EXPECT_EQ(SliderNamed(*zoom, "\xE3\x80\x96    Start")->highValue(), 160.0f);
  EXPECT_EQ(SliderNamed(*zoom, "       Len    \xE3\x80\x97")->lowValue(), 20.0f);

  ToggleNamed(*page, "Show console")->SetValue(false);
  EXPECT_FALSE(Console().IsVisible());
}

// The two-thirds button needs at least 30 messages and rounds the removed share down: 30 loses 20
// and keeps 10, while 3100 loses 2066 and keeps 1034. With 29 nothing is removed and only the
// status changes.
TEST_F(ConsolePageTest, ClearingReportsWhatItRemoved) {
  StartCore();
  const auto page = ShowPage();
  ASSERT_TRUE(page);
  struct Case {
    const char* button;
    int lines, remaining;
    const char* status;
  };
  const std::vector<Case> cases = {
      {"Clear 2/3rd of messages", 29, 29, "Not enough messages"},
      {"Clear 2/3rd of messages", 30, 10, "Cleared 2/3rd of messages"},
      {"Clear 2/3rd of messages", 3100, 1034, "Cleared 2/3rd of messages"},
      {"Clear", 12, 0, "Cleared console"},
  };
  for (const auto& c : cases) {
    // Empties the console first, so that lines left by the previous case or by starting the core
    // do not enter the count.
    Console().Clear();
    for (int i = 0; i < c.lines; ++i) ::Engine::Debug::Log("line " + std::to_string(i));
    ButtonNamed(*page, c.button)->Click();
    EXPECT_EQ(OutputPanel::AllMessages().Count(), c.remaining) << c.button << " " << c.lines;
    EXPECT_EQ(StatusText(), c.status) << c.button << " " << c.lines;
  }
}

// The custom text is stored before the page is shown, because the field picks it up while the page
// is built. Each switch is then expected to refilter the lines already in the console, without new
// messages arriving.
TEST_F(ConsolePageTest, TextMatchNarrowsTheConsoleCaseInsensitivelyAndInverted) {
  StartCore();
  Configuration::StringParam("Custom Filter").SetValue(std::string("ads"));
  auto page = ShowPage();
  ASSERT_TRUE(page);
  // Removes the messages logged while starting, so the total in the status text is exactly the
  // four lines below.
  Console().Clear();
  for (const char* line : {"ADS loaded", "net up", "Ads shown", "core ready"}) ::Engine::Debug::Log(line);

  const auto textMatch = SubSection(*page, "Text match");
  ASSERT_TRUE(textMatch);
  // Only the custom text: uncheck every preset first.
  ToggleNamed(*textMatch, "Enabled")->SetValue(true);
  // Goes through the presets of the running configuration, so the test does not depend on which
  // ones it ships. An entry without a toggle is passed over.
  for (const auto& preset : Console().lineConfig->settings->predefinedFilters) {
    if (const auto toggle = ToggleNamed(*textMatch, preset)) toggle->SetValue(false);
  }
  ToggleNamed(*textMatch, "Use Custom Filter")->SetValue(true);
  EXPECT_TRUE(Console().filtersEnabled);
  EXPECT_TRUE(Texts(Console().GetList()).empty()) << "case-sensitive: \"ads\" is in no line";
  // A frame around the list shows that a filter is active, even when it leaves no line visible.
  EXPECT_EQ(Console().ListView()->style.borderTopWidth, 2.0f);

  ToggleNamed(*page, "Case insensitive")->SetValue(true);
  EXPECT_EQ(Texts(Console().GetList()), (Strings{"ADS loaded", "Ads shown"}));
  // Lines kept against all lines: two of four contain "ads" once case is ignored.
  EXPECT_EQ(StatusText(), "Filtered 2 vs 4 (ads)");
  // Inverting keeps the complement, the two lines without "ads", and case is still ignored.
  ToggleNamed(*page, "Exclude (invert)")->SetValue(true);
  EXPECT_EQ(Texts(Console().GetList()), (Strings{"net up", "core ready"}));
  EXPECT_EQ(Stored("filterCase"), "True");

  // The next show starts with the sections disabled: no filter, no frame; the switches
  // show what the console still does.
  Reshow();
  page = Section("Console");
  EXPECT_FALSE(Console().filtersEnabled);
  EXPECT_EQ(Console().ListView()->style.borderTopWidth, 0.0f);
  EXPECT_TRUE(ToggleNamed(*page, "Case insensitive")->value());
  EXPECT_TRUE(ToggleNamed(*page, "Exclude (invert)")->value());
  EXPECT_TRUE(LineConfig().invertFilter);
}

// The switch writes one key named after its label and one named after the setting. It also runs
// the filter again, which shows in the status text even though no filter is set.
TEST_F(ConsolePageTest, LineNumbersAreStoredUnderBothKeysAndReapplyTheFilter) {
  StartCore();
  auto page = ShowPage();
  ASSERT_TRUE(page);
  ToggleNamed(*page, "Line numbers")->SetValue(true);
  EXPECT_TRUE(LineConfig().lineNumbers);
  EXPECT_EQ(Stored("Line numbers"), "True");
  EXPECT_EQ(Stored("lineNumbers"), "True");
  EXPECT_EQ(StatusText(), "Filters disabled. ");

  // A restart of the console keeps it: a new console starts without line numbers.
  LineConfig().lineNumbers = false;
  Reshow();
  page = Section("Console");
  // The setting was put back to false by hand, so only the stored value can have turned it on
  // again.
  EXPECT_TRUE(LineConfig().lineNumbers);
  EXPECT_TRUE(ToggleNamed(*page, "Line numbers")->value());

  // Should the two keys ever differ, the switch shows what is applied.
  Configuration::BoolParam("lineNumbers").SaveValue(false);
  Reshow();
  // "Line numbers" still holds True while "lineNumbers" now holds False. The switch and the
  // setting must agree with each other, and both stay on.
  EXPECT_TRUE(ToggleNamed(*Section("Console"), "Line numbers")->value());
  EXPECT_TRUE(LineConfig().lineNumbers);
}

// Slider values are cut to whole numbers: 160.7 becomes 160 and 250.9 becomes 250. The length
// cannot be dragged below the start plus ten, so with the start at 160 a length of 100 is lifted
// to 170.
TEST_F(ConsolePageTest, TheZoomWindowKeepsItsLengthTenPastItsStart) {
  StartCore();
  const auto page = ShowPage();
  ASSERT_TRUE(page);
  const auto zoom = SubSection(*page, "Substring zoom");
  const auto start = SliderNamed(*zoom, "\xE3\x80\x96    Start");
  const auto length = SliderNamed(*zoom, "       Len    \xE3\x80\x97");
  ASSERT_TRUE(start && length);
  ToggleNamed(*zoom, "Enabled")->SetValue(true);
  EXPECT_TRUE(LineConfig().useMessageZoom);

  start->SetValue(160.7f);
  EXPECT_EQ(LineConfig().zoomStart, 160);
  EXPECT_EQ(Stored("zoomFrom"), "160");
  EXPECT_EQ(length->value(), 200.0f) << "moving the start leaves the length";
  length->SetValue(100.0f);
  // The slider itself is moved to the corrected value, so the control, the setting and the store
  // all agree on 170.
  EXPECT_EQ(length->value(), 170.0f);
  EXPECT_EQ(LineConfig().zoomLength, 170);
  EXPECT_EQ(Stored("zoomTo"), "170");
  length->SetValue(250.9f);
  EXPECT_EQ(LineConfig().zoomLength, 250);
  EXPECT_EQ(Stored("zoomTo"), "250");

  // Stored values outside the sliders' ranges (an older build, an edited store) come back
  // within them.
  Configuration::FloatParam("zoomFrom").SaveValue(1.0e12f);
  Configuration::FloatParam("zoomTo").SaveValue(-5.0f);
  Reshow();
  // 1.0e12 is limited to the start slider's upper end of 160. The limit has to come before the
  // conversion to a whole number, since a float that large does not fit an int.
  EXPECT_EQ(LineConfig().zoomStart, 160);
  // -5 is raised to the length slider's lower end of 20. The ten-past-the-start rule applies to
  // dragging and not to restored values, so 20 stands beside a start of 160.
  EXPECT_EQ(LineConfig().zoomLength, 20);
  EXPECT_TRUE(ToggleNamed(*SubSection(*Section("Console"), "Substring zoom"), "Enabled")->value());
}

// The rule comes from a configuration fragment given to StartCore. While colouring is on, a
// matching line takes the rule's colour and the others are dimmed whatever their kind; switched
// off, the kind decides again.
TEST_F(ConsolePageTest, CustomColorsColourTheConsoleLinesByRule) {
  StartCore(R"("console":{"colorFilters":[{"filterString":"Ads","color":{"r":1,"g":0,"b":0,"a":1}}]})");
  const auto page = ShowPage();
  ASSERT_TRUE(page);
  const auto colors = SubSection(*page, "Custom colors");
  ToggleNamed(*colors, "Enabled")->SetValue(true);
  EXPECT_TRUE(LineConfig().enableColorFiltering);
  // Both messages are errors, so the result differs only by rule. They are handed straight to the
  // line handler and never logged.
  const Output::ConsoleMessage ads{"Ads loaded", {}, LogType::Error, 1};
  const Output::ConsoleMessage other{"net up", {}, LogType::Error, 2};
  EXPECT_EQ(Console().lineHandler.LineColor(ads), ::Engine::Color(1, 0, 0, 1));
  EXPECT_EQ(Console().lineHandler.LineColor(other), Styles::UIStyles::dimColor);
  ToggleNamed(*colors, "Ads")->SetValue(false);
  ToggleNamed(*colors, "Enabled")->SetValue(false);
  EXPECT_FALSE(LineConfig().enableColorFiltering);
  EXPECT_EQ(Console().lineHandler.LineColor(other), Styles::UIStyles::errorColor);
}

// The button flips the page's section and scrolls the toolbar to it. The checks are relative to
// the state found at the start, so they hold whether the section begins open or closed.
TEST_F(ConsolePageTest, TheConsolesMoreButtonOpensAndClosesThePage) {
  StartCore();
  Service()->Show();
  const auto section = Section("Console");
  ASSERT_TRUE(section);
  const auto more = ButtonNamed(*Console().ContentElement(), "More");
  ASSERT_TRUE(more);
  const bool open = section->value();
  more->Click();
  EXPECT_NE(section->value(), open);
  const auto scroll = Root()->Q("ToolbarPanel")->Q<UI::ScrollView>();
  ASSERT_TRUE(scroll);
  // The scroll view holds only a weak reference to its target, hence the lock before comparing.
  EXPECT_EQ(scroll->scrolledTo.lock(), section);
  more->Click();
  EXPECT_EQ(section->value(), open);
}

// The tool is never shown here, so there is no page to open. The click has to end in a logged
// error and not in a crash.
TEST_F(ConsolePageTest, TheMoreButtonWithoutAPageLogsAndDoesNothingElse) {
  StartCore();
  const auto more = ButtonNamed(*Console().ContentElement(), "More");
  ASSERT_TRUE(more);
  more->Click();
  EXPECT_TRUE(LogHas(*log_, LogType::Error, "[ TesterGUI:GetConsoleTop] Exception "));
}

// ---------------------------------------------------------------- "Console Log Files"

class LogFilesPageTest : public ConsolePageTest {
 protected:
  // A fragment for StartCore that turns the page on; the page stays hidden without it. The name
  // must match the one the foldout is configured under.
  static constexpr const char* Shown = R"("enabledStatusConfiguration":{"foldoutStatus":[{"foldoutName":"ConsoleLogReplayFoldout","enabled":true}]})";
  fs::path Directory() const { return ::Engine::Application::PersistentDataPath(); }
  // Looks the button up afresh on each call, so it stays usable after Reshow. Gives null when the
  // page or the button is absent.
  std::shared_ptr<UI::Button> Button(const std::string& text) {
    const auto page = Section("Console Log Files");
    return page ? ButtonNamed(*page, text) : nullptr;
  }
};

// Hides the tool and stops the core after each case, so the second configuration is read by a
// fresh start.
TEST_F(LogFilesPageTest, ThePageIsHiddenUnlessTheConfigurationShowsIt) {
  struct Case {
    std::string node;
    bool shown;
  };
  for (const auto& c : std::vector<Case>{{"", false}, {Shown, true}}) {
    StartCore(c.node);
    Service()->Show();
    EXPECT_EQ(Section("Console Log Files") != nullptr, c.shown) << c.node;
    EXPECT_TRUE(Section("Console")) << c.node;
    Service()->Hide();
    Core::Deinitialize();
  }
}

// Follows one full recording and then a partial one. The record buttons and the stop and marker
// buttons are enabled in opposition, so only the actions that make sense at the moment can be
// clicked.
TEST_F(LogFilesPageTest, RecordsStopsAndMarksThroughItsButtons) {
  StartCore(Shown);
  Service()->Show();
  const auto page = Section("Console Log Files");
  ASSERT_TRUE(page);
  const auto recordAll = Button("Save current and record");
  const auto record = Button("Record from now on");
  const auto stop = Button("Stop and back to live");
  const auto marker = Button("Log a marker");
  const auto live = Button("Switch to live console");
  ASSERT_TRUE(recordAll && record && stop && marker && live);
  EXPECT_TRUE(recordAll->ClassListContains(Styles::UIStyles::confirmButton));
  EXPECT_TRUE(live->ClassListContains(Styles::UIStyles::cancelButton));
  struct State {
    bool recordAll, record, stop, marker;
  };
  auto expectState = [&](State s, const char* when) {
    EXPECT_EQ(recordAll->EnabledSelf(), s.recordAll) << when;
    EXPECT_EQ(record->EnabledSelf(), s.record) << when;
    EXPECT_EQ(stop->EnabledSelf(), s.stop) << when;
    EXPECT_EQ(marker->EnabledSelf(), s.marker) << when;
  };
  expectState({true, true, false, false}, "at first");
  EXPECT_FALSE(live->EnabledSelf());

  // Drops the messages from starting the core, so the file begins with "captured 0" and the status
  // can name exactly 2500.
  Console().Clear();
  for (int i = 0; i < 2500; ++i) ::Engine::Debug::Log("captured " + std::to_string(i));
  recordAll->Click();
  expectState({false, false, true, true}, "recording");
  ASSERT_TRUE(Console().IsRecording());
  // Kept as a copy, because the file is read after stopping and compared with the path of the
  // second recording.
  const fs::path saved = Console().RecordingPath();
  EXPECT_EQ(StatusText(), "Wrote 2500 messages to " + saved.filename().string() + ", will carry on writing");
  marker->Click();
  ::Engine::Debug::Log("after the marker");
  stop->Click();
  expectState({true, true, false, false}, "stopped");
  EXPECT_FALSE(Console().IsRecording());
  EXPECT_TRUE(Console().liveFeed);

  const Strings lines = ReadLines(saved);
  // 2500 saved messages, the start line, the marker and one line logged while recording make 2503.
  ASSERT_EQ(lines.size(), 2503u);
  EXPECT_EQ(lines[0], "captured 0");
  EXPECT_EQ(lines[2499], "captured 2499");
  EXPECT_EQ(lines[2500], "Started writing log");
  EXPECT_TRUE(lines[2501].starts_with("[Manual log marker placed] ")) << lines[2501];
  EXPECT_EQ(lines[2502], "after the marker") << "stopping from the page writes no closing line";

  // Recording from now on copies none of the lines already in the console, hence the "Partial "
  // name and the count of 0.
  record->Click();
  const fs::path partial = Console().RecordingPath();
  EXPECT_TRUE(partial.filename().string().starts_with("Partial "));
  EXPECT_EQ(StatusText(), "Wrote 0 messages to " + partial.filename().string() + ", will carry on writing");
  ::Engine::Player::Quit();
  // Unlike the stop button, quitting the player adds a closing line, which marks a log that ran to
  // the normal end.
  EXPECT_EQ(ReadLines(partial), (Strings{"Started writing log", "Log closed normally"}));
  EXPECT_NE(partial, saved);
}

// A second start must neither replace nor split the running recording. The page forgets its button
// states between shows, so the console has to refuse the request itself.
TEST_F(LogFilesPageTest, AStartWhileRecordingKeepsTheOpenFile) {
  StartCore(Shown);
  Service()->Show();
  Button("Record from now on")->Click();
  const fs::path open = Console().RecordingPath();
  // The next show starts with the record buttons enabled again.
  Reshow();
  Button("Save current and record")->Click();
  EXPECT_EQ(StatusText(), "Already in record");
  EXPECT_EQ(Console().RecordingPath(), open);
  Button("Stop and back to live")->Click();
  EXPECT_FALSE(Console().IsRecording());
  std::size_t logs = 0;
  // Adds one for each .log file directly in the directory. A total of 1 proves that the refused
  // start left no second file behind.
  for (const auto& entry : fs::directory_iterator(Directory())) logs += entry.path().extension() == ".log";
  EXPECT_EQ(logs, 1u);
}

// Stopping the core ends the recording without a closing line, and later messages or a quit must
// not reach the file. The absence of "Log closed normally" is what shows that a log was cut short.
TEST_F(LogFilesPageTest, ARecordingCutShortByACoreStopIsNotMarkedComplete) {
  StartCore(Shown);
  Service()->Show();
  Button("Record from now on")->Click();
  const fs::path path = Console().RecordingPath();
  Core::Deinitialize();
  ::Engine::Debug::Log("after the stop");
  ::Engine::Player::Quit();
  const Strings lines = ReadLines(path);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Started writing log");
  EXPECT_FALSE(Contains(lines, "after the stop"));
  EXPECT_FALSE(Contains(lines, "Log closed normally"));
}

// The files are written before the tool is shown, because the page lists what it finds when it is
// built. The search goes into subdirectories and takes only .log files.
TEST_F(LogFilesPageTest, ListsTheLogFilesAndOpensOneInTheConsole) {
  fs::create_directories(Directory() / "old");
  {
    std::ofstream(Directory() / "Log 26-12-27 09-00-00.log") << "Ads loaded\nnet up\nAds shown\n";
    // Windows line ends and a last line without a newline: both lines must arrive whole and
    // without the carriage return.
    std::ofstream(Directory() / "old" / "a.log") << "one\r\ntwo";
    std::ofstream(Directory() / "notes.txt") << "not a log";
  }
  StartCore(Shown);
  Service()->Show();
  const auto page = Section("Console Log Files");
  ASSERT_TRUE(page);
  const auto files = SubSection(*page, "Log files");
  ASSERT_TRUE(files);
  EXPECT_TRUE(files->value()) << "fewer than 10 files: open";
  Strings names;
  for (const auto& button : files->Query<UI::Button>()) names.push_back(button->text);
  // Sorted because a directory is read in no guaranteed order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Strings{"Log 26-12-27 09-00-00.log", "a.log"}));
  EXPECT_EQ(ButtonNamed(*files, "Log 26-12-27 09-00-00.log")->style.fontSize, 9.0f);
  EXPECT_EQ(ButtonNamed(*files, "a.log")->style.fontSize, 11.0f);
  EXPECT_EQ(ButtonNamed(*files, "a.log")->style.marginLeft, -30.0f);
  EXPECT_TRUE(Contains(LabelTexts(*files), "Found 2 *.log files in " + Directory().string()));

  // A text filter is applied to the file lines too; "Switch to live console" goes back.
  Console().lineConfig->caseInsensitive = false;
  // Set before the file is opened, so the loaded lines are filtered at once: "net up" is left out.
  Console().SetFilters({"Ads"}, false);
  ButtonNamed(*files, "Log 26-12-27 09-00-00.log")->Click();
  EXPECT_EQ(StatusText(), "Loading " + (Directory() / "Log 26-12-27 09-00-00.log").string());
  EXPECT_FALSE(Console().liveFeed);
  EXPECT_EQ(Texts(Console().GetList()), (Strings{"Ads loaded", "Ads shown"}));
  const auto live = Button("Switch to live console");
  EXPECT_TRUE(live->EnabledSelf());
  live->Click();
  EXPECT_TRUE(Console().liveFeed);
  // Compares addresses: in live mode the console shows the filtered list itself and not a copy, so
  // new messages appear in it.
  EXPECT_EQ(&Console().GetList(), &Console().FilteredMessages());

  ButtonNamed(*files, "a.log")->Click();
  // Dropping the filter while a file is open must bring back the file's lines and not return to
  // the live messages.
  Console().SetFilters({}, false);
  EXPECT_EQ(Texts(Console().GetList()), (Strings{"one", "two"}));
}

// Ten files is the first count at which the list starts closed; nine still opens it. A directory
// that does not exist gives an empty result and no exception.
TEST_F(LogFilesPageTest, ManyFilesCloseTheListAndAMissingDirectoryListsNone) {
  struct Case {
    int files;
    bool directory;
    bool open;
  };
  for (const auto& c : std::vector<Case>{{10, true, false}, {9, true, true}, {0, false, true}}) {
    // Clears what the previous case and its core left behind, so the count comes from this case
    // alone.
    fs::remove_all(Directory());
    if (c.directory) fs::create_directories(Directory());
    for (int i = 0; i < c.files; ++i) std::ofstream(Directory() / ("f" + std::to_string(i) + ".log")) << "x\n";
    EXPECT_EQ(Output::ConsoleLogReplayFoldout::FindLogFiles(Directory()).size(), static_cast<std::size_t>(c.files));
    if (!c.directory) continue;  // the core keeps its files in the directory
    StartCore(Shown);
    Service()->Show();
    const auto files = SubSection(*Section("Console Log Files"), "Log files");
    ASSERT_TRUE(files);
    EXPECT_EQ(files->value(), c.open) << c.files;
    EXPECT_EQ(files->Query<UI::Button>().size(), static_cast<std::size_t>(c.files));
    Service()->Hide();
    Core::Deinitialize();
  }
}

// ---------------------------------------------------------------- requiring the tool

struct StartJournal {
  // The core creates the service, so the test holds no instance to ask. The service reports
  // through these statics, which the test must reset before starting the core.
  static inline bool toolStartedFirst = false;
  static inline int starts = 0;
};

// A service whose only work is to note, at the moment it starts, whether the tool was already
// running.
class NeedsTheTool : public CoreService {
 protected:
  void Initialize() override {
    ++StartJournal::starts;
    const auto tool = Core::GetService<ITesterGUIService>();
    // The null check comes first, so a tool that cannot be found counts as not started instead of
    // crashing the start.
    StartJournal::toolStartedFirst = tool && tool->IsInitialized();
  }
  void Deinitialize() override {}
};

class RequiredToolTest : public TesterGUITest {
 protected:
  // The requirement names the interface and not the class behind it, so the core has to find the
  // service that fulfils the contract before it can order the start.
  std::vector<System::ModuleDefinition> ExtraModules() const override {
    return {{"Velmarin.Tests.NeedsTheTool", [](System::TypeRegistrar& r) {
               r.Class<NeedsTheTool>("Velmarin.Tests.NeedsTheTool")
                   .Base<CoreService>()
                   .With<RequiredServicesAttribute>(
                       std::vector<std::string>{System::Type::Of<ITesterGUIService>().FullName()});
             }}};
  }
};

TEST_F(RequiredToolTest, AServiceRequiringTheToolsContractStartsAfterIt) {
  StartJournal::starts = 0;
  StartJournal::toolStartedFirst = false;
  StartCore();
  EXPECT_TRUE(Core::IsInitialized());
  // Exactly one start: ordering by requirement must not initialize the service twice.
  EXPECT_EQ(StartJournal::starts, 1);
  EXPECT_TRUE(StartJournal::toolStartedFirst);
  EXPECT_FALSE(LogHas(*log_, LogType::Error, "Missing required services"));
}

}  // namespace
}  // namespace Velmarin::TesterGUI::Testing
