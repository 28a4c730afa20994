// The Tester GUI in the whole program: it starts with the shipped configuration without
// failing the core, a finger's corner gesture opens it over the running game (whose input
// is off while the tool is shown), and Escape gives the game back.

#include <gtest/gtest.h>

#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/Launcher/TesterGUILauncherService.h"
#include "Core/Modules/TesterGUI/TesterGUIDocumentHandler.h"
#include "Core/Modules/TesterGUI/TesterGUIService.h"
#include "Platform/Engine/Input/InputScript.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Rendering/Camera.h"
#include "Platform/Engine/UI/EventSystem.h"
#include "tests/Game/Integration/AdsIntegrationSupport.h"

namespace AdsIntegration {
namespace {

using Velmarin::TesterGUI::TesterGUIDocumentHandler;
using Velmarin::TesterGUI::TesterGUIService;
using Velmarin::TesterGUI::Launcher::ScreenCorner;

class TesterGUIIntegrationTest : public AdsIntegrationTest {
 protected:
  void SetUp() override {
    AdsIntegrationTest::SetUp();
    TesterGUIDocumentHandler::ResetForTests();
  }
  void TearDown() override {
    AdsIntegrationTest::TearDown();
    TesterGUIDocumentHandler::ResetForTests();
  }

  // A point inside a corner zone of the shipped size (a fifth of each side).
  static Engine::Vector2 Inside(ScreenCorner corner) {
    const auto w = static_cast<float>(Engine::Screen::Width());
    const auto h = static_cast<float>(Engine::Screen::Height());
    const bool left = corner == ScreenCorner::TopLeft || corner == ScreenCorner::BottomLeft;
    const bool top = corner == ScreenCorner::TopLeft || corner == ScreenCorner::TopRight;
    return {left ? 0.05f * w : 0.95f * w, top ? 0.95f * h : 0.05f * h};
  }
};

TEST_F(TesterGUIIntegrationTest, TheShippedGestureOpensTheToolOverTheGame) {
  Boot();
  const auto service = Core::GetService<TesterGUIService>();
  ASSERT_TRUE(service);
  EXPECT_TRUE(service->IsInitialized());
  ASSERT_TRUE(Core::GetService<Velmarin::TesterGUI::Launcher::TesterGUILauncherService>()->IsWatching());
  EXPECT_FALSE(service->IsVisible());
  Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current();
  ASSERT_TRUE(events) << "the game's event system";

  const auto& sequence = service->ConfigNode().launcherConfiguration.sequence;
  ASSERT_GE(sequence.size(), 3u);
  const Engine::Vector2 middle{Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.5f};
  Engine::InputScript::Press(0, middle);
  for (const ScreenCorner corner : sequence) {
    Engine::InputScript::MoveTo(0, middle);
    Engine::InputScript::MoveTo(0, Inside(corner));
  }
  Engine::InputScript::Release(0);
  ASSERT_TRUE(RunUntil([] { return Engine::InputScript::IsIdle(); }, 5.0));
  Engine::Player::RunFrames(2);

  ASSERT_TRUE(service->IsVisible());
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("TesterGUIVisibilityKey"), 1);
  EXPECT_FALSE(events->IsEnabled()) << "the game's input is off while the tool is shown";

  Engine::InputScript::PressKey(Engine::KeyCode::Escape);
  Engine::Player::RunFrames(2);
  EXPECT_FALSE(service->IsVisible());
  EXPECT_TRUE(events->IsEnabled());
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("TesterGUIVisibilityKey"), 0);
}

}  // namespace
}  // namespace AdsIntegration
