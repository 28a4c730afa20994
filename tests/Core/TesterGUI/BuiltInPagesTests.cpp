// The tool's built-in pages: module versions, app info, cleanup and time; their discovery
// in a started core.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Core/Modules/NativeUtilities/ModuleInfo/CoreModuleInfo.h"
#include "Core/Modules/NativeUtilities/NativeUtilitiesTypes.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/Foldouts/ElementFactory.h"
#include "Core/Modules/TesterGUI/Foldouts/FoldoutFactory.h"
#include "Core/Modules/TesterGUI/Pages/ActionPages.h"
#include "Core/Modules/TesterGUI/Pages/InformationPages.h"
#include "Core/Modules/TesterGUI/TesterGUITypes.h"
#include "Core/Modules/TesterGUIInterface/ICustomParameter.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/Time.h"
#include "tests/Core/TesterGUI/TesterGUIFixture.h"
#include "tests/Support/TempDirectory.h"

namespace Velmarin::TesterGUI::Testing {
namespace {

namespace UI = ::Engine::UIElements;
namespace fs = std::filesystem;
using ::Engine::Application;
using Foldouts::ElementFactory;

// The tests either fill one page into `factory` and act on its widgets, or start the core and find
// the pages through the tool. Widget clicks act on process-wide engine state, so tests check that
// state as well as labels and log lines.
class BuiltInPagesTest : public TesterGUITest {
 protected:
  // Puts back the process-wide values the tests change. Otherwise the frame rate of 37 set through
  // the slider, or the last installer name, would carry over into whichever test runs next in the
  // process. The base teardown comes last.
  void TearDown() override {
    ::Engine::Time::SetTimeScale(1.0f);
    ::Engine::Application::SetTargetFrameRate(-1);
    ::Engine::Application::SetInstallerName("");
    ModuleInfo::CoreModuleInfo::Reset();
    TesterGUITest::TearDown();
  }
  std::vector<System::ModuleDefinition> ExtraModules() const override {
    return {{NativeUtilities::ModuleName, &NativeUtilities::RegisterTypes}, {PagesModuleName, &RegisterPageTypes}};
  }
  // The confirmation section titled `title` in the page, opened and confirmed.
  void Confirm(const std::string& title) {
    // Takes the first foldout whose text matches exactly and opens it before clicking. If none
    // matches, FAIL ends only this helper, so the calling test still goes on to its own checks and
    // cleanup.
    for (const auto& section : factory.Content()->Query<UI::Foldout>()) {
      if (section->text != title) continue;
      section->SetValue(true);
      ButtonNamed(*section, "Confirm")->Click();
      return;
    }
    FAIL() << "no confirmation " << title;
  }
  // Returns copies of the texts in the page at this moment. After a click or a slider change the
  // caller has to call it again to see the new labels.
  std::vector<std::string> LabelTexts() const {
    std::vector<std::string> texts;
    for (const auto& label : factory.Content()->Query<UI::Label>()) texts.push_back(label->text);
    return texts;
  }
  // Built anew with the fixture for each test, so it starts empty. A test that fills it more than
  // once has to clear it in between.
  ElementFactory factory;
};

TEST_F(BuiltInPagesTest, ModuleVersionsShowStreamsAndCopyTheWholeList) {
  ASSERT_TRUE(::Engine::Resources::RegisterText(
      "Core/CoreModuleVersions",
      R"([{"id":"ads","version":"2.4.1/beta","displayName":"Ads"},)"
      R"({"id":"core","version":"1.2.0","displayName":"Core"},)"
      R"({"id":"log","version":"3.0.1/rc","displayName":"Logger"}])"));
  // Done after the text is registered and before the page is filled, so that the page shows these
  // three modules and not a list read earlier.
  ModuleInfo::CoreModuleInfo::Reset();
  ModuleInfo::TesterGUI::ModuleInfoFoldout page;
  page.FillContent(factory);
  const auto texts = LabelTexts();
  // Pins how the part after the slash is shown: 2.4.1/beta appears as 2.4.1 alone, 3.0.1/rc as
  // "3.0.1 / rc", and 1.2.0, which has no slash, still gets the separator with nothing behind it.
  for (const char* expected : {"ads 2.4.1", "core 1.2.0 / ", "log 3.0.1 / rc"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }
  ButtonNamed(*factory.Content(), "Copy versions to clipboard")->Click();
  // The labels name a module by its id, while the copied list uses the display name. The version
  // part is the same in both, and every line ends with a newline.
  EXPECT_EQ(UI::Clipboard::Text(), "Core Module Versions:\nAds : 2.4.1\nCore : 1.2.0 / \nLogger : 3.0.1 / rc\n");
  EXPECT_TRUE(LogHas(*log_, ::Engine::LogType::Log, "Module versions Copied to clipboard:"));
}

TEST_F(BuiltInPagesTest, AppInfoShowsTheInstallerOnlyWhenThereIsOne) {
  for (const std::string& installer : std::vector<std::string>{"", "com.android.vending"}) {
    SCOPED_TRACE(installer);
    // Both passes share one factory. Without clearing, labels from the first pass could satisfy
    // the checks of the second.
    factory.Clear();
    Application::SetInstallerName(installer);
    BasicAppInfoFoldout page;
    page.FillContent(factory);
    const auto texts = LabelTexts();
    // With an empty installer the text looked for is the bare "Installer: ", so a line shown with
    // no name behind it would be caught too.
    const bool shown = std::find(texts.begin(), texts.end(), "Installer: " + installer) != texts.end();
    EXPECT_EQ(shown, !installer.empty());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Platform: Android"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), Application::PersistentDataPath()), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Console log path"), texts.end());
  }
}

TEST_F(BuiltInPagesTest, TheDataWipeRefusesPathsOutsideAPlainDirectory) {
  Velmarin::Testing::TempDirectory temp;
  const fs::path real = temp.Path() / "real";
  fs::create_directories(real);
  std::ofstream(real / "keep.txt") << "kept";
  fs::create_directory_symlink(real, temp.Path() / "link");
  // In order: an empty path, a relative one, the root, an absolute path that resolves to the root
  // through "..", and a symbolic link to a real directory.
  for (const fs::path& refused : {fs::path(), fs::path("relative/dir"), fs::path("/"), fs::path("/tmp/.."), temp.Path() / "link"}) {
    SCOPED_TRACE(refused.string());
    EXPECT_THROW(CleanupFoldout::DeleteDataDirectory(refused), std::invalid_argument);
  }
  const char* home = std::getenv("HOME");
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::string previousHome = home ? home : "";
  setenv("HOME", real.c_str(), 1);
  // This path is absolute, exists and is not a link, so matching HOME is the only reason left to
  // refuse it.
  EXPECT_THROW(CleanupFoldout::DeleteDataDirectory(real), std::invalid_argument) << "the home directory";
  setenv("HOME", previousHome.c_str(), 1);
  // Checked after both the link and the home attempt, since either of them would have reached this
  // file.
  EXPECT_TRUE(fs::exists(real / "keep.txt"));
  // A directory that does not exist counts as already deleted, not as an error.
  EXPECT_NO_THROW(CleanupFoldout::DeleteDataDirectory(temp.Path() / "missing"));
}

TEST_F(BuiltInPagesTest, ClearingTheDataPathDeletesItButNeverFollowsALinkOut) {
  Velmarin::Testing::TempDirectory temp;
  const fs::path outside = temp.Path() / "outside";
  const fs::path data = temp.Path() / "data";
  fs::create_directories(outside);
  fs::create_directories(data / "sub");
  std::ofstream(outside / "other.txt") << "other";
  std::ofstream(data / "sub" / "save.json") << "{}";
  // A link inside the tree to be deleted: the link has to go with the tree, while the directory it
  // points to keeps its contents.
  fs::create_directory_symlink(outside, data / "out");
  const std::string previous = Application::PersistentDataPath();
  // Set before the page is filled and kept until the confirmation has run, so the wipe can only
  // see the temporary directory, whichever moment the page reads the path.
  Application::SetPersistentDataPath(data.string());
  CleanupFoldout page;
  page.FillContent(factory);
  Confirm("Clear Persistent Data Path");
  Application::SetPersistentDataPath(previous);
  EXPECT_FALSE(fs::exists(data));
  EXPECT_TRUE(fs::exists(outside / "other.txt"));
  EXPECT_TRUE(LogHas(*log_, ::Engine::LogType::Log, "Directory.Delete(\"" + data.string() + "\", true)"));
}

TEST_F(BuiltInPagesTest, ClearPlayerPrefsNeedsConfirmAndTheCrashTestFailsWithoutJavaClasses) {
  ::Engine::PlayerPrefs::SetString("someKey", "v");
  CleanupFoldout page;
  page.FillContent(factory);
  // Cancels first and checks that the key survives; the same section is then confirmed, which
  // shows that cancelling does not use it up.
  for (const auto& section : factory.Content()->Query<UI::Foldout>()) {
    if (section->text == "Clear Player Prefs") ButtonNamed(*section, "Cancel")->Click();
  }
  EXPECT_TRUE(::Engine::PlayerPrefs::HasKey("someKey"));
  Confirm("Clear Player Prefs");
  EXPECT_FALSE(::Engine::PlayerPrefs::HasKey("someKey"));
  // Without the Android runtime's classes the bridge call fails; the toolkit's dispatch
  // reports it, after the page's own line.
  Confirm("CrashTest");
  EXPECT_TRUE(LogHas(*log_, ::Engine::LogType::Log, "Starting crash test (Android only)"));
  EXPECT_FALSE(log_->Messages(::Engine::LogType::Exception).empty());
}

TEST_F(BuiltInPagesTest, CleanupConfirmationsReportAfterTheShowsFactoryIsGone) {
  // The tool drops a page's factory as soon as the page is filled; the widgets live on.
  CleanupFoldout page;
  std::shared_ptr<UI::Foldout> section;
  {
    auto shown = std::make_unique<Foldouts::FoldoutFactory>(page);
    page.FillContent(*shown);
    // Holding the foldout keeps the widget tree alive once the factory is destroyed at the end of
    // this block.
    section = shown->foldout();
  }
  ASSERT_TRUE(section);
  ::Engine::PlayerPrefs::SetString("someKey", "v");
  // Searches the kept section directly, because `Confirm` looks only in the fixture's own factory,
  // which this test leaves empty.
  for (const auto& confirmation : section->Query<UI::Foldout>()) {
    if (confirmation->text != "Clear Player Prefs") continue;
    confirmation->SetValue(true);
    ButtonNamed(*confirmation, "Confirm")->Click();
  }
  EXPECT_FALSE(::Engine::PlayerPrefs::HasKey("someKey"));
  EXPECT_TRUE(LogHas(*log_, ::Engine::LogType::Log, "[Cleanup] PlayerPrefs.DeleteAll() done"));
  const auto labels = section->Query<UI::Label>();
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                          [](const auto& label) { return label->text == "PlayerPrefs.DeleteAll() done"; }))
      << "the result line is shown in the page's section";
}

TEST_F(BuiltInPagesTest, TheFrameRateSliderKeepsWholeNumbersAndPresetsSetTheTimeScale) {
  TimeFoldout page;
  page.FillContent(factory);
  ASSERT_TRUE(page.slider2);
  // The fraction is cut off, not rounded: 37.9 gives 37, where rounding would give 38. The slider
  // itself is also moved to the whole number.
  page.slider2->SetValue(37.9f);
  EXPECT_EQ(Application::TargetFrameRate(), 37);
  EXPECT_EQ(page.slider2->value(), 37.0f);
  auto texts = LabelTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Target Frame Rate =37"), texts.end());
  page.slider->SetValue(1.5f);
  EXPECT_EQ(::Engine::Time::TimeScale(), 1.5f);
  texts = LabelTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Time scale: 1.5"), texts.end());
  const std::pair<const char*, float> presets[] = {{"Freeze time", 0.0f}, {"Time Scale=4", 4.0f}, {"Normal time", 1.0f}};
  for (const auto& [caption, scale] : presets) {
    ButtonNamed(*factory.Content(), caption)->Click();
    EXPECT_EQ(::Engine::Time::TimeScale(), scale) << caption;
    // The slider stops at 2 while the time scale does not: "Time Scale=4" leaves the scale at 4
    // and the slider at min(4, 2) = 2. Moving the slider for a preset must therefore not write its
    // value back.
    EXPECT_EQ(page.slider->value(), std::min(scale, 2.0f)) << caption;
  }
  texts = LabelTexts();
  // The last preset has set the scale to 1, yet the label still shows the 1.5 that came from the
  // slider.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Time scale: 1.5"), texts.end()) << "presets leave the label";
}

TEST_F(BuiltInPagesTest, TheStartedToolListsTheBuiltInPages) {
  StartCore();
  Service()->Show();
  for (const char* title : {"Basic App Info", "Cleanup", "Core Module Versions", "Time"}) {
    EXPECT_TRUE(Section(title)) << title;
  }
}

// A scene component publishing one tunable number.
class Tunable : public ::Engine::ScriptBehaviour, public ICustomParameter {
 public:
  std::string ParameterName() const override { return "speed"; }
  float Value() const override { return value; }
  void SetValue(float v) override { value = v; }
  ::Engine::Vector2 Range() const override { return {1.0f, 5.0f}; }
  ::Engine::GameObject& ParameterObject() const override { return GetGameObject(); }
  // Starts above the upper end of `Range`, 5, so a slider built from it has to begin at a limit.
  float value = 9.0f;
};

TEST_F(BuiltInPagesTest, CustomParamsHideWithoutParametersAndStartAboveRangeAtTheHighEnd) {
  CustomParameters page;
  page.FillContent(factory);
  EXPECT_EQ(factory.Content()->style.display, UI::DisplayStyle::None);

  // A second factory, because the content of the first is already hidden. The component is added
  // only now, so the first fill found no parameter and this one finds it.
  ElementFactory withParameter;
  auto& tunable = ::Engine::GameObject::Create("Player").AddComponent<Tunable>();
  page.FillContent(withParameter);
  EXPECT_NE(withParameter.Content()->style.display, UI::DisplayStyle::None);
  EXPECT_EQ(withParameter.Content()->Q<UI::Label>()->text, "[Player] speed");
  const auto slider = withParameter.Content()->Q<UI::Slider>();
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->lowValue(), 1.0f);
  EXPECT_EQ(slider->highValue(), 5.0f);
  EXPECT_EQ(slider->value(), 5.0f);
  // The slider shows 5 while the component keeps 9. Only a later change of the slider, as to 2.5
  // below, reaches the component.
  EXPECT_EQ(tunable.value, 9.0f) << "building the slider writes nothing";
  slider->SetValue(2.5f);
  EXPECT_EQ(tunable.value, 2.5f);
}

TEST_F(BuiltInPagesTest, CoreReinitRestartsTheCoreWithANewTool) {
  StartCore();
  const auto before = Service();
  ASSERT_TRUE(before);
  before->Show();
  const auto cleanup = Section("Cleanup");
  ASSERT_TRUE(cleanup);
  ButtonNamed(*cleanup, "Core Reinit")->Click();
  EXPECT_TRUE(LogHas(*log_, ::Engine::LogType::Log, "Re-initializing Core"));
  // Checked straight after the click with no waiting: the whole restart has to finish within the
  // button's handler.
  EXPECT_FALSE(CleanupFoldout::IsReinitializing());
  EXPECT_TRUE(Core::IsInitialized());
  // Fetched again because `before` still refers to the tool of the core that was shut down.
  const auto after = Service();
  ASSERT_TRUE(after);
  EXPECT_NE(after, before) << "the restarted core has a new tool";
}

}  // namespace
}  // namespace Velmarin::TesterGUI::Testing
