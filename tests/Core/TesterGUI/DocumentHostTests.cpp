// The document host: missing or broken layout resources, the game's input and the
// developer console while the tool is shown, the status line's fade.

#include <gtest/gtest.h>

#include "Core/Modules/TesterGUI/Output/StatusDisplayer.h"
#include "Core/Modules/TesterGUI/TesterGUIDocumentHandler.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/UI/EventSystem.h"
#include "tests/Core/TesterGUI/TesterGUIFixture.h"

namespace Velmarin::TesterGUI::Testing {
namespace {

namespace UI = ::Engine::UIElements;

// Adds nothing to the shared fixture and gives these tests their own suite name. The parameterised
// suites below derive from it.
class DocumentHostTest : public TesterGUITest {};

struct MissingResourceCase {
  const char* name;
  // Configuration fragment handed to StartCore(). It points one resource at a name that has not
  // been registered at that moment.
  const char* displayNode;
  ::Engine::LogType kind;
  // Log line expected for the failed resource, looked up together with kind.
  const char* message;
};

class MissingResourceTest : public DocumentHostTest, public ::testing::WithParamInterface<MissingResourceCase> {};

// A failed load is remembered: registering the resource afterwards does not help, and the next
// Show() fails at once. The developer console is switched on first to prove that a failed show
// does not turn it off.
TEST_P(MissingResourceTest, TheToolStaysHiddenAndLaterShowsDoNotLoadAgain) {
  const MissingResourceCase& c = GetParam();
  StartCore(c.displayNode);
  ::Engine::Debug::SetDeveloperConsoleVisible(true);
  Service()->Show();
  EXPECT_FALSE(Service()->IsVisible());
  EXPECT_FALSE(TesterGUIDocumentHandler::IsVisibleStatic());
  EXPECT_TRUE(log_->Contains(c.kind, c.message));
  EXPECT_TRUE(log_->Contains(::Engine::LogType::Error, "[TesterGUI] Could not show UI Document."));
  EXPECT_TRUE(::Engine::Debug::DeveloperConsoleVisible()) << "the tool never came up: the console is as it was";
  // The resource arrives later: the host does not load again.
  ::Engine::Resources::RegisterText("NoSuchResource", ReadContentFile("TesterGUI_Layout.json"));
  // Counted after the first failure, so the second Show() may add exactly one error. A new load
  // attempt that failed would add its own line in the layout case.
  const std::size_t failures = log_->Messages(::Engine::LogType::Error).size();
  Service()->Show();
  EXPECT_FALSE(Service()->IsVisible());
  EXPECT_EQ(log_->Messages(::Engine::LogType::Error).size(), failures + 1) << "only the show's own failure line";
}

// Both resources are required, but they report differently: a missing layout logs an error,
// missing panel settings a plain log line. The lambda turns the case name into the test name, so
// names must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Resources, MissingResourceTest,
    ::testing::Values(MissingResourceCase{"Layout", R"("displayConfiguration":{"uxmlFileName":"NoSuchResource"})", ::Engine::LogType::Error,
                                          "[TesterGUIDocumentHandler:CheckDocument] Failed to load VisualTreeAsset Layout."},
                      MissingResourceCase{"PanelSettings", R"("displayConfiguration":{"panelSettingsFileName":"NoSuchResource"})", ::Engine::LogType::Log,
                                          "[TesterGUIDocumentHandler:CheckDocument] Failed to load panel settings."}),
    [](const auto& param) { return std::string(param.param.name); });

// Here the resource exists but its text cannot be read as a layout. The tool must stay hidden and
// name the resource in the error.
TEST_F(DocumentHostTest, ALayoutFileThatIsNoLayoutIsRefused) {
  ::Engine::Resources::RegisterText("TesterGUI_Layout", "this is no layout");
  StartCore();
  Service()->Show();
  EXPECT_FALSE(Service()->IsVisible());
  EXPECT_TRUE(log_->Contains(::Engine::LogType::Error, "Layout 'TesterGUI_Layout' is not a valid layout file."));
}

// The layout offers just the toolbar's scroll view. The pages still appear, and the missing output
// area is reported as a plain log line instead of stopping the show.
TEST_F(DocumentHostTest, ALayoutMissingNamedElementsStillShowsThePages) {
  ::Engine::Resources::RegisterText("TesterGUI_Layout",
                                    R"({"root": {"type": "VisualElement", "children": [{"type": "ScrollView", "name": "ToolbarPanel"}]}})");
  StartCore();
  Service()->Show();
  EXPECT_TRUE(Service()->IsVisible());
  // The titles are sorted without regard to case. A plain byte comparison would put "beta" after
  // "Zeta".
  EXPECT_EQ(SectionTitles(), (std::vector<std::string>{"Alpha", "beta", "Zeta"}));
  EXPECT_TRUE(log_->Contains(::Engine::LogType::Log, "[TesterGUIService] No output element found."));
}

// Show() turns off two things that belong to the game, and Hide() must put both back. They are
// switched on beforehand, so that a change in either direction can be seen.
TEST_F(DocumentHostTest, TheGamesInputAndTheDeveloperConsoleAreOffWhileTheToolIsShown) {
  ::Engine::GameObject& eventObject = ::Engine::GameObject::Create("EventSystem");
  auto& events = eventObject.AddComponent<::Engine::UI::EventSystem>();
  ::Engine::Player::RunFrames(1);
  ::Engine::Debug::SetDeveloperConsoleVisible(true);
  StartCore();
  Service()->Show();
  EXPECT_FALSE(events.IsEnabled());
  EXPECT_FALSE(::Engine::Debug::DeveloperConsoleVisible());
  Service()->Hide();
  EXPECT_TRUE(events.IsEnabled());
  EXPECT_TRUE(::Engine::Debug::DeveloperConsoleVisible());
}

TEST_F(DocumentHostTest, TheHostIsOneKeptAliveObject) {
  StartCore();
  Service()->Show();
  const auto objects = ::Engine::GameObject::Find("TesterGUI");
  ASSERT_TRUE(objects);
  // The instance must be the very component on the object named "TesterGUI", not a second one made
  // elsewhere.
  EXPECT_EQ(&TesterGUIDocumentHandler::Instance(), objects->GetComponent<TesterGUIDocumentHandler>());
  // A second host placed in a scene removes itself when it starts.
  ::Engine::GameObject& second = ::Engine::GameObject::Create("AnotherHost");
  second.AddComponent<UI::UIDocument>();
  second.AddComponent<TesterGUIDocumentHandler>();
  ::Engine::Player::RunFrames(2);
  // Show() above already created the host, so the newcomer gives way. The check is on its
  // component; the object that carried it is still there to be asked.
  EXPECT_FALSE(second.GetComponent<TesterGUIDocumentHandler>());
}

// The opposite of the case above: Show() has not been called, so no host exists yet and the placed
// one becomes the instance. With showOnStart set before the first frame, running that frame is
// enough to bring up the tool and its pages.
TEST_F(DocumentHostTest, AHostPlacedInASceneWithShowOnStartShowsTheTool) {
  StartCore();
  ::Engine::GameObject& placed = ::Engine::GameObject::Create("PlacedHost");
  placed.AddComponent<UI::UIDocument>();
  placed.AddComponent<TesterGUIDocumentHandler>().showOnStart = true;
  ::Engine::Player::RunFrames(1);
  EXPECT_EQ(&TesterGUIDocumentHandler::Instance(), placed.GetComponent<TesterGUIDocumentHandler>());
  EXPECT_TRUE(Service()->IsVisible());
  EXPECT_EQ(SectionTitles(), (std::vector<std::string>{"Alpha", "beta", "Zeta"}));
}

// The status line's fade over game time.
struct FadeCase {
  const char* name;
  // Zero stops game time, so the fade must not advance however many frames run.
  float timeScale;
  int frames;
  // Expected opacity after the frames have run. It falls from 1.0 to 0.4.
  float opacity;
  // Expected red part of the text colour. It rises from 0 to 1 while green stays at 1.
  float red;
};

class StatusFadeTest : public DocumentHostTest, public ::testing::WithParamInterface<FadeCase> {};

// After 15 frames the fade is half done: opacity is midway between 1.0 and 0.4, which is 0.7, and
// red is 0.5. After 40 frames it has ended and holds its final values.
TEST_P(StatusFadeTest, AMessageFadesWithGameTime) {
  const FadeCase& c = GetParam();
  StartCore();
  Service()->Show();
  ::Engine::Time::SetTimeScale(c.timeScale);
  Service()->DisplayStatus("hello");
  ::Engine::Player::RunFrames(c.frames);
  const auto label = Root()->Q("statusBar")->Q<UI::Label>();
  // The style value is optional, so the test stops here if it is unset instead of reading through
  // it below.
  ASSERT_TRUE(label->style.opacity.has_value());
  EXPECT_NEAR(*label->style.opacity, c.opacity, 1e-4);
  EXPECT_NEAR(label->style.color->r, c.red, 1e-4);
  EXPECT_NEAR(label->style.color->g, 1.0f, 1e-4);
  ::Engine::Time::SetTimeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(Fades, StatusFadeTest,
                         ::testing::Values(FadeCase{"Stopped", 0.0f, 40, 1.0f, 0.0f},
                                           FadeCase{"HalfWay", 1.0f, 15, 0.7f, 0.5f},
                                           FadeCase{"Done", 1.0f, 40, 0.4f, 1.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DocumentHostTest, ANewMessageDuringAFadeRestartsTheSameTask) {
  StartCore();
  Service()->Show();
  UI::UIDocument* doc = TesterGUIDocumentHandler::Instance().Doc();
  // A displayer of the test's own on the host's document, so that its task and phase can be read
  // directly.
  Output::StatusDisplayer status(*doc);
  status.DisplayStatus("one");
  ::Engine::Player::RunFrames(10);
  const auto item = status.previousItem;
  status.DisplayStatus("two");
  // The second message must reuse the running task. A second task beside it would have two fades
  // writing to one label.
  EXPECT_EQ(status.previousItem, item);
  // No frame has run since the second message, so the phase must already be back at zero when
  // DisplayStatus() returns.
  EXPECT_FLOAT_EQ(status.FadePhase(), 0.0f);
  EXPECT_EQ(status.StatusLabel()->text, "two");
}

}  // namespace
}  // namespace Velmarin::TesterGUI::Testing
