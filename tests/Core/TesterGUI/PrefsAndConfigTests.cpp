// The stored tool settings' text forms and the configuration node's defaults and former
// field names.

#include <gtest/gtest.h>

#include <locale>

#include "Core/Modules/TesterGUI/Configuration/PrefsParam.h"
#include "Core/Modules/TesterGUI/Configuration/TesterGUIConfigNode.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "tests/Core/TesterGUI/TesterGUIFixture.h"

namespace Velmarin::TesterGUI::Testing {

using Velmarin::Testing::LogCapture;
namespace {

using Configuration::BoolParam;
using Configuration::FloatParam;
using Configuration::StringParam;
using Configuration::TesterGUIConfigNode;
using ::Engine::PlayerPrefs;

class PrefsParamTest : public TesterGUITest {
 protected:
  // The SDK's logger writes once the core has its configuration.
  void SetUp() override {
    TesterGUITest::SetUp();
    StartCore();
  }
};

// Numbers keep at most seven significant digits here, and very large or small ones take an
// exponent with a sign and at least two digits. A second parameter on the same key reads the text
// back, so both directions are covered.
TEST_F(PrefsParamTest, FloatsAreWrittenInTheInvariantGeneralFormat) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {{34.0f, "34"}, {0.8f, "0.8"}, {160.5f, "160.5"}, {-2.25f, "-2.25"},
                        {1.0f / 3.0f, "0.3333333"}, {1e10f, "1E+10"}, {1e-5f, "1E-05"}, {0.0f, "0"}};
  for (const Case& c : cases) {
    // The default -1 equals none of the cases, so every assignment is a change and gets written,
    // zero included.
    FloatParam param("f", -1.0f);
    param.SetValue(c.value);
    EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_f"), c.text) << c.value;
    EXPECT_FLOAT_EQ(FloatParam("f", -1.0f).Value(), std::stof(c.text)) << "read back " << c.text;
  }
}

// A culture that writes numbers with a decimal comma.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST_F(PrefsParamTest, ADecimalCommaLocaleStillWritesAPoint) {
  // The locale owns the new facet and deletes it, so no delete is needed here.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  FloatParam("f", 0.0f).SetValue(0.8f);
  // The value is also read while the comma locale is active, as reading could depend on it just
  // like writing.
  const float read = FloatParam("f", 0.0f).Value();
  // The former locale returns before the checks, so that it also applies to their output and to
  // later tests.
  std::locale::global(previous);
  EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_f"), "0.8");
  EXPECT_FLOAT_EQ(read, 0.8f);
}

TEST_F(PrefsParamTest, StoredTextsAreReadInTheirInvariantForms) {
  struct Case {
    const char* stored;
    bool parses;
    bool value;
  };
  // Case and surrounding blanks do not matter, but only the words true and false count: "1" and
  // "yes" fail to parse and leave the default false.
  const Case cases[] = {{"True", true, true}, {"false", true, false}, {"  TRUE ", true, true},
                        {"yes", false, false}, {"1", false, false}, {"", false, false}};
  for (const Case& c : cases) {
    // A new capture for each case, or an error from an earlier text would count for this one.
    LogCapture log;
    PlayerPrefs::SetString("TesterGuiPrefs_b", c.stored);
    BoolParam param("b", false);
    EXPECT_EQ(param.Value(), c.value) << c.stored;
    // The expected message stops at the opening quote because the exception's own text is not part
    // of the check.
    const bool logged = LogHas(log, ::Engine::LogType::Error,
                                     std::string("[TesterGUI:PrefsParam] Failed to parse stored value for key TesterGuiPrefs_b=") + c.stored +
                                         " with exception '");
    EXPECT_EQ(logged, !c.parses) << c.stored;
    EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_b"), c.stored) << "an unreadable text stays until the next save";
  }
}

TEST_F(PrefsParamTest, AnUnreadableFloatKeepsTheDefaultAndTheNextSaveReplacesIt) {
  // The comma is not accepted as a decimal sign, nor skipped as a group separator: the value
  // becomes neither 1.5 nor 15 but stays at the default.
  PlayerPrefs::SetString("TesterGuiPrefs_TESTERGUI_DPI", "1,5");
  FloatParam dpi("TESTERGUI_DPI", 160.0f);
  EXPECT_FLOAT_EQ(dpi.Value(), 160.0f);
  EXPECT_TRUE(LogHas(*log_, ::Engine::LogType::Error, "This issue should be transient - will dissapear when new values are serialized"));
  dpi.SetValue(200.0f);
  EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_TESTERGUI_DPI"), "200");
}

TEST_F(PrefsParamTest, OnlyADifferentValueIsWrittenAndNotified) {
  FloatParam dpi("TESTERGUI_DPI", 160.0f);
  EXPECT_FALSE(dpi.HasValue());
  EXPECT_FLOAT_EQ(dpi.Value(), 160.0f);
  int changes = 0;
  dpi.onChanged = [&] { ++changes; };
  // Assigning the default to an unset parameter is no change: no key appears, so HasValue would
  // still tell that nothing was stored.
  dpi.SetValue(160.0f);
  EXPECT_FALSE(PlayerPrefs::HasKey("TesterGuiPrefs_TESTERGUI_DPI"));
  EXPECT_EQ(changes, 0);
  dpi.SetValue(200.0f);
  EXPECT_TRUE(dpi.HasValue());
  EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_TESTERGUI_DPI"), "200");
  EXPECT_EQ(changes, 1);
}

TEST_F(PrefsParamTest, TextsAreTakenAsTheyAreAndNoneAlwaysWrites) {
  StringParam title("FoldoutPref", std::string());
  int changes = 0;
  title.onChanged = [&] { ++changes; };
  title.SetValue(std::string("Console"));
  // The second, equal assignment is ignored, so the count stays at 1.
  title.SetValue(std::string("Console"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(*StringParam("FoldoutPref").Value(), "Console");
  StringParam none("other");
  EXPECT_FALSE(none.Value().has_value());
  none.onChanged = [&] { ++changes; };
  none.SetValue(std::nullopt);
  none.SetValue(std::nullopt);
  // The counter is shared with the first parameter: one change from there and two from here.
  EXPECT_EQ(changes, 3) << "a value that is none never equals: every assignment writes";
  // A missing key would return "unset", so the empty result shows that none was written, as an
  // empty text.
  EXPECT_EQ(PlayerPrefs::GetString("TesterGuiPrefs_other", "unset"), "");
}

class ConfigNodeTest : public TesterGUITest {
 protected:
  // Starts the core with the given members and returns the service's own configuration node. The
  // result shares ownership with the service, so the node stays valid while a test holds it;
  // without a service it is null.
  std::shared_ptr<TesterGUIConfigNode> Node(const std::string& members) {
    StartCore(members);
    return Service() ? std::shared_ptr<TesterGUIConfigNode>(Service(), &Service()->ConfigNode()) : nullptr;
  }
};

// Pins the values a project gets when it configures nothing. Changing a default changes the
// behaviour of such projects, so this test must then be changed on purpose.
TEST_F(ConfigNodeTest, DefaultsWithoutConfiguration) {
  const auto node = Node("");
  ASSERT_TRUE(node);
  EXPECT_EQ(node->Key(), "TesterGUIConfigNode");
  EXPECT_FALSE(node->generalConfiguration.showOnStartup);
  EXPECT_FALSE(node->generalConfiguration.disableTesterGUI);
  EXPECT_TRUE(node->generalConfiguration.rememberStateBetweenSessions);
  EXPECT_TRUE(node->launcherConfiguration.sequence.empty());
  EXPECT_FLOAT_EQ(node->launcherConfiguration.cornerSize, 0.2f);
  EXPECT_FLOAT_EQ(node->displayConfiguration.sortingOrder, 100.0f);
  EXPECT_EQ(node->displayConfiguration.uxmlFileName, "TesterGUI_Layout");
  EXPECT_EQ(node->displayConfiguration.panelSettingsFileName, "TesterGUI_PanelSettings");
  EXPECT_EQ(node->console.bufferLength, 3000);
  EXPECT_EQ(node->console.bufferRemoveChunk, 100);
  EXPECT_EQ(node->console.maxMessageLen, 300);
  ASSERT_EQ(node->console.colorFilters.size(), 5u);
  EXPECT_EQ(node->console.colorFilters[0].filterString, "QvsdkSelector");
  // One preset takes the product's name at run time, so the check asks the engine for it and not
  // for a fixed text.
  EXPECT_EQ(node->console.colorFilters[2].filterString, ::Engine::Application::ProductName());
  EXPECT_EQ(node->console.colorFilters[4].filterString, "the");
  for (const auto& filter : node->console.colorFilters) EXPECT_FALSE(filter.enabled);
  EXPECT_EQ(node->console.predefinedFilters,
            (std::vector<std::string>{"QvsdkSelector", "Advertisements", "CrossPromotion", ::Engine::Application::ProductName(), "error"}));
  EXPECT_EQ(node->fpsCounterSettings.sampleCount, 240);
  EXPECT_EQ(node->fpsCounterSettings.markerColor, (::Engine::Color32{230, 51, 51, 255}));
  EXPECT_EQ(node->fpsCounterSettings.initialRectNormalized, (::Engine::Rect{0.01f, 0.01f, 0.98f, 0.2f}));
  EXPECT_TRUE(node->enabledStatusConfiguration.foldoutStatus.empty());
  // The two spellings of the accessor must return the same object, not equal copies.
  EXPECT_EQ(&node->GetFpsCounterSettings(), &node->GetFPSCounterSettings());
}

TEST_F(ConfigNodeTest, FormerFieldNamesAreRead) {
  // The names display, CornerSize, bufferOverhand, filtrString and bgColoralt each differ from the
  // field they fill. Dropping one from the reader would silently bring back the default for
  // configurations that still use it.
  const auto node = Node(R"("display":{"sortingOrder":7,"uxmlFileName":"Other"},
      "launcherConfiguration":{"CornerSize":0.3},
      "console":{"bufferOverhand":42,"colorFilters":[{"filtrString":"needle","color":{"r":1,"g":0,"b":0,"a":1}}]},
      "fpsCounterSettings":{"bgColoralt":{"r":1,"g":2,"b":3,"a":4}})");
  ASSERT_TRUE(node);
  EXPECT_FLOAT_EQ(node->displayConfiguration.sortingOrder, 7.0f);
  EXPECT_EQ(node->displayConfiguration.uxmlFileName, "Other");
  EXPECT_FLOAT_EQ(node->launcherConfiguration.cornerSize, 0.3f);
  EXPECT_EQ(node->console.bufferRemoveChunk, 42);
  ASSERT_EQ(node->console.colorFilters.size(), 1u) << "a configured list replaces the presets";
  EXPECT_EQ(node->console.colorFilters[0].filterString, "needle");
  EXPECT_EQ(node->console.colorFilters[0].color, (::Engine::Color{1, 0, 0, 1}));
  EXPECT_TRUE(node->console.colorFilters[0].enabled) << "not read from the configuration: the constructor's value";
  EXPECT_EQ(node->fpsCounterSettings.bgColorAlt, (::Engine::Color32{1, 2, 3, 4}));
}

// Names and numbers may be mixed within one list; the number 3 is BottomRight.
TEST_F(ConfigNodeTest, TheSequenceIsReadByNameOrNumber) {
  const auto node = Node(R"("launcherConfiguration":{"sequence":["TopLeft", 3, "BottomLeft"]})");
  ASSERT_TRUE(node);
  EXPECT_EQ(node->launcherConfiguration.sequence,
            (std::vector<Launcher::ScreenCorner>{Launcher::ScreenCorner::TopLeft, Launcher::ScreenCorner::BottomRight,
                                                 Launcher::ScreenCorner::BottomLeft}));
}

TEST_F(ConfigNodeTest, ShouldShowOnStart) {
  struct Case {
    bool disable, showOnStartup, remember;
    std::optional<int> stored;
    bool shows;
  };
  // The disabled flag wins over everything, then showing on start-up wins even over a stored 0.
  // Otherwise the tool shows only if states are remembered and the stored value is exactly 1:
  // nothing stored, 0 and 2 all keep it closed.
  const Case cases[] = {
      {false, false, true, std::nullopt, false}, {false, false, true, 1, true},  {false, false, true, 0, false},
      {false, false, false, 1, false},           {false, true, true, 0, true},   {true, true, true, 1, false},
      {false, false, true, 2, false},
  };
  // The node is used directly, without starting the core. It is shared by all cases, so each one
  // sets all three flags.
  TesterGUIConfigNode node;
  for (const Case& c : cases) {
    node.generalConfiguration.disableTesterGUI = c.disable;
    node.generalConfiguration.showOnStartup = c.showOnStartup;
    node.generalConfiguration.rememberStateBetweenSessions = c.remember;
    // The stored value outlives a case, so it is removed first; otherwise a case with nothing
    // stored would see the one before.
    PlayerPrefs::DeleteKey("TesterGUIVisibilityKey");
    if (c.stored) PlayerPrefs::SetInt("TesterGUIVisibilityKey", *c.stored);
    EXPECT_EQ(node.ShouldShowOnStart(), c.shows) << c.disable << c.showOnStartup << c.remember << c.stored.value_or(-1);
  }
}

TEST_F(ConfigNodeTest, TheShippedConfigurationCarriesTheNodeAndAGestureOfFiveCorners) {
  std::string shipped = ReadContentFile("Core/config.json");
  const std::string automatic = "\"initializeCoreAutomatically\": true";
  // Without this check a missing text would make the replace below throw, as its position would
  // lie past the end.
  ASSERT_NE(shipped.find(automatic), std::string::npos);
  shipped.replace(shipped.find(automatic), automatic.size(), "\"initializeCoreAutomatically\": false");
  // Automatic start is switched off in the text beforehand, so the test reads the configuration
  // without asking for a running core.
  Velmarin::Testing::UseConfig(shipped);
  const auto node = Core::Config()->GetConfigNode<TesterGUIConfigNode>("TesterGUIConfigNode");
  ASSERT_TRUE(node);
  EXPECT_EQ(node->launcherConfiguration.sequence.size(), 5u);
  EXPECT_FALSE(node->generalConfiguration.disableTesterGUI);
}

}  // namespace
}  // namespace Velmarin::TesterGUI::Testing
