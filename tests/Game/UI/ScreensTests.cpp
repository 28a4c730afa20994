// The end screens (UiManager), the win screen's holes and "VICTORY!" caption (HolesSpawner)
// and the level-change fade (TransitionOverlay), driven through the hub.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Game/ActionManager.h"
#include "Game/Game/UI/HolesSpawner.h"
#include "Game/Game/UI/TransitionOverlay.h"
#include "Game/Managers/UiManager.h"
#include "Platform/Engine/Animation/Animator.h"
#include "Platform/Engine/Animation/AnimatorController.h"
#include "Platform/Engine/Animation/AnimatorControllerData.h"
#include "Platform/Engine/UI/CanvasGroup.h"
#include "tests/Game/UI/UiTestSupport.h"

namespace UiTesting {
namespace {

// The fixture builds a canvas with a HUD group, both end screens and a win screen that holds the
// caption and an area of eight holes. The spawner sits on that area, inside the win screen, so it
// is active in the hierarchy only while the win screen is shown.
class ScreensTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // This runs a frame and then clears the recorder, so each Played count in the tests starts
    // from zero.
    ScreenSounds();
    Engine::GameObject& hud = Element("Hud");
    hudGroup_ = &hud.AddComponent<Engine::UI::CanvasGroup>();
    lose_ = &Element("LoseScreen", nullptr, {1080.0f, 1920.0f});
    win_ = &Element("WinScreen", nullptr, {1080.0f, 1920.0f});
    caption_ = &Label("Wanted", win_);
    holesArea_ = &Element("Holes", win_, {600.0f, 400.0f});
    for (int i = 0; i < 8; ++i) Element("Hole" + std::to_string(i), holesArea_, {40.0f, 40.0f});
    spawner_ = &holesArea_->AddComponent<HolesSpawner>();
    spawner_->wantedText = caption_;
    manager_ = &Engine::GameObject::Create("UiManager").AddComponent<UiManager>();
    manager_->uiCanvasGroup = hudGroup_;
    manager_->loseScreen = lose_;
    manager_->winScreen = win_;
    // The manager's screens are assigned before this event is raised, so it has something to hide.
    // Each test therefore starts with both screens hidden, which the first test checks without
    // doing anything itself.
    ActionManager::OnHideAllScreens();
    Frames(1);
    // Counts how often the holes are asked for. The handler only observes: the spawner hears the
    // same event on its own.
    ActionManager::onSpawnWinScreenHoles.Add([this] { ++holeRuns_; });
  }

  // Counts the holes by their own active flag, so the result does not depend on whether the win
  // screen around them is shown.
  std::size_t HolesShown() const {
    std::size_t shown = 0;
    const Engine::Transform& t = holesArea_->GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) shown += t.GetChild(i).GetGameObject().ActiveSelf() ? 1 : 0;
    return shown;
  }

  Engine::UI::CanvasGroup* hudGroup_ = nullptr;
  Engine::GameObject* lose_ = nullptr;
  Engine::GameObject* win_ = nullptr;
  Engine::UI::Text* caption_ = nullptr;
  Engine::GameObject* holesArea_ = nullptr;
  HolesSpawner* spawner_ = nullptr;
  UiManager* manager_ = nullptr;
  int holeRuns_ = 0;
};

TEST_F(ScreensTest, HideAllScreensHidesBoth) {
  EXPECT_FALSE(lose_->ActiveSelf());
  EXPECT_FALSE(win_->ActiveSelf());
  EXPECT_EQ(manager_->mainCamera.Get(), Engine::Camera::Main());
}

// The screen is switched on within the event call, already at scale 0.9, and has reached exactly
// 1.0 after 0.3 s. A loss must not play the win sound.
TEST_F(ScreensTest, TheLoseScreenGrowsInAfterALoss) {
  ActionManager::OnLevelFailed(nullptr);
  EXPECT_TRUE(lose_->ActiveSelf());
  EXPECT_FALSE(win_->ActiveSelf());
  EXPECT_FLOAT_EQ(lose_->GetTransform().LocalScale().x, 0.9f);
  RunFor(0.3);
  EXPECT_FLOAT_EQ(lose_->GetTransform().LocalScale().x, 1.0f);
  EXPECT_EQ(Played("Win.wav"), 0u);
}

// No frame runs here, so the screen, the sound and the request for holes must all happen inside
// the event call itself.
TEST_F(ScreensTest, TheWinScreenPlaysTheWinAndSpawnsItsHoles) {
  ActionManager::OnLevelWinned(nullptr);
  EXPECT_TRUE(win_->ActiveSelf());
  EXPECT_FALSE(lose_->ActiveSelf());
  EXPECT_EQ(Played("Win.wav"), 1u);
  EXPECT_EQ(holeRuns_, 1);
}

// The first result wins until the screens are hidden: a second win or a late loss changes nothing.
// Hiding them arms the manager again, so the loss after it opens its screen, and the win after the
// next hide brings both counts from 1 to 2.
TEST_F(ScreensTest, OneLevelEndOpensOneScreenOnce) {
  ActionManager::OnLevelWinned(nullptr);
  ActionManager::OnLevelWinned(nullptr);
  ActionManager::OnLevelFailed(nullptr);
  EXPECT_EQ(Played("Win.wav"), 1u);
  EXPECT_EQ(holeRuns_, 1);
  EXPECT_FALSE(lose_->ActiveSelf());

  ActionManager::OnHideAllScreens();  // the next level starts
  EXPECT_FALSE(win_->ActiveSelf());
  ActionManager::OnLevelFailed(nullptr);
  EXPECT_TRUE(lose_->ActiveSelf());
  ActionManager::OnHideAllScreens();
  ActionManager::OnLevelWinned(nullptr);
  EXPECT_EQ(Played("Win.wav"), 2u);
  EXPECT_EQ(holeRuns_, 2);
}

TEST_F(ScreensTest, CutscenesHideTheHud) {
  ActionManager::OnCutsceneStarted();
  EXPECT_FLOAT_EQ(hudGroup_->Alpha(), 0.0f);
  ActionManager::OnCutsceneEnded();
  EXPECT_FLOAT_EQ(hudGroup_->Alpha(), 1.0f);
}

// Hole n appears at 1 + 0.5 * n seconds, so the first shows at 1.5 s and the eighth at 5.0 s. One
// more second gives the caption at 6.0 s. The samples are taken every half second, so the first
// two still read 0 and the last three read 8.
TEST_F(ScreensTest, HolesPopInOneByOneThenVictoryAtSixSeconds) {
  ActionManager::OnLevelWinned(nullptr);
  // Starting the run hides all the holes and sets the caption to a single space at once, before
  // any frame has passed.
  EXPECT_EQ(HolesShown(), 0u);
  EXPECT_EQ(caption_->GetText(), " ");
  EXPECT_FLOAT_EQ(caption_->GetTransform().LocalScale().x, 1.5f);

  std::vector<std::size_t> shownAt;
  for (int step = 1; step <= 12; ++step) {  // every half second up to 6 s
    RunFor(0.5);
    shownAt.push_back(HolesShown());
  }
  // 1 s of caption, one hole per 0.5 s, 1 s more.
  EXPECT_EQ(shownAt, (std::vector<std::size_t>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8}));
  EXPECT_EQ(Played("Shoot.wav"), 8u);
  EXPECT_EQ(caption_->GetText(), "VICTORY!");

  // The area is 600 by 400 and positions are measured from its centre, so a hole lies at most 300
  // to either side and 200 up or down. Only these bounds are checked, not exact places. A hole
  // that has finished popping in rests at scale 2.
  const Engine::Transform& t = holesArea_->GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    const Engine::GameObject& hole = t.GetChild(i).GetGameObject();
    const Engine::Vector2 at = hole.GetComponent<Engine::UI::RectTransform>()->AnchoredPosition();
    EXPECT_LE(std::abs(at.x), 300.0f);
    EXPECT_LE(std::abs(at.y), 200.0f);
    EXPECT_NEAR(hole.GetTransform().LocalScale().x, 2.0f, 1e-4f);
  }
}

// Brackets the moment from both sides: at 5.9 s the caption is still blank, at 6.05 s it is there.
TEST_F(ScreensTest, TheCaptionIsNotThereBeforeSixSeconds) {
  ActionManager::OnLevelWinned(nullptr);
  RunFor(5.9);
  EXPECT_EQ(caption_->GetText(), " ");
  RunFor(0.15);
  EXPECT_EQ(caption_->GetText(), "VICTORY!");
}

TEST_F(ScreensTest, AWinScreenWithoutHolesShowsTheCaptionAfterTwoSeconds) {
  // The index counts up over the child list, so this reaches all the holes only while destroyed
  // children keep their place in it. The frame run afterwards lets the destruction finish before
  // the win.
  for (std::size_t i = 0; i < holesArea_->GetTransform().ChildCount(); ++i) {
    Engine::Object::Destroy(holesArea_->GetTransform().GetChild(i).GetGameObject());
  }
  Frames(1);
  // With no holes the wait is the 1 s before them plus the 1 s after them, so the caption falls
  // between 1.9 s and 2.05 s.
  ActionManager::OnLevelWinned(nullptr);
  RunFor(1.9);
  EXPECT_EQ(caption_->GetText(), " ");
  RunFor(0.15);
  EXPECT_EQ(caption_->GetText(), "VICTORY!");
  EXPECT_EQ(Played("Shoot.wav"), 0u);
}

// At 2.1 s the holes due at 1.5 s and 2.0 s are out. Raising the event directly, past the
// manager's own guard, must stop that run, hide its two holes and begin again from the blank
// caption.
TEST_F(ScreensTest, ASecondStartRunsTheHolesOnce) {
  ActionManager::OnLevelWinned(nullptr);
  RunFor(2.1);
  ASSERT_EQ(HolesShown(), 2u);
  ActionManager::onSpawnWinScreenHoles();
  EXPECT_EQ(HolesShown(), 0u);
  EXPECT_EQ(caption_->GetText(), " ");
  RunFor(6.1);
  EXPECT_EQ(HolesShown(), 8u);
  EXPECT_EQ(caption_->GetText(), "VICTORY!");
  // Two holes of the first run, then the eight of the second: never two runs at once.
  EXPECT_EQ(Played("Shoot.wav"), 10u);
}

// The event is raised while the win screen is hidden. The caption stays empty instead of turning
// into the single space a run begins with, so no run has started, and no error that mentions a
// coroutine may be logged for the attempt.
TEST_F(ScreensTest, AHiddenWinScreenSpawnsNothing) {
  ActionManager::onSpawnWinScreenHoles();
  RunFor(6.5);
  EXPECT_EQ(caption_->GetText(), "");
  EXPECT_EQ(Played("Shoot.wav"), 0u);
  EXPECT_FALSE(log.Contains(Engine::LogType::Error, "Coroutine"));
}

class TransitionOverlayTest : public UiTest {};

TEST_F(TransitionOverlayTest, FadesOutBeforeALevelChangeAndInWhenTheLevelStarts) {
  Engine::GameObject& overlay = Element("TransitionOverlay");
  overlay.AddComponent<TransitionOverlay>();
  Engine::AnimatorControllerData data;
  data.name = "Transition";
  // The only state has no transitions that could consume a trigger. What IsTriggerSet reports
  // below is thus what the overlay set and reset.
  data.states.push_back({.name = "Idle"});
  for (const char* trigger : {"FadeIn", "FadeOut"}) {
    data.parameters.push_back({.name = trigger, .type = Engine::AnimatorControllerParameterType::Trigger});
  }
  Engine::Animator& animator = overlay.AddComponent<Engine::Animator>();
  animator.SetController(Engine::AnimatorController::FromData(data));
  Frames(1);

  // Each event sets one trigger and must also clear the opposite one. Otherwise a leftover FadeOut
  // could fire right after the FadeIn of a new level.
  ActionManager::FadeScreen();
  EXPECT_TRUE(animator.IsTriggerSet("FadeOut"));
  EXPECT_FALSE(animator.IsTriggerSet("FadeIn"));
  ActionManager::OnLevelStarted(nullptr);
  EXPECT_TRUE(animator.IsTriggerSet("FadeIn"));
  EXPECT_FALSE(animator.IsTriggerSet("FadeOut"));
  ActionManager::OnLevelSinkTransition();
  EXPECT_TRUE(animator.IsTriggerSet("FadeOut"));
  EXPECT_FALSE(animator.IsTriggerSet("FadeIn"));
  // The history keeps the order of the triggers set, including those cleared since, so it also
  // shows that no event set one twice.
  EXPECT_EQ(animator.TriggerHistory(), (std::vector<std::string>{"FadeOut", "FadeIn", "FadeOut"}));
}

// An overlay without an animator must ignore the events quietly, without logging a warning.
TEST_F(TransitionOverlayTest, WithoutAnAnimatorNothingHappens) {
  Element("TransitionOverlay").AddComponent<TransitionOverlay>();
  ActionManager::FadeScreen();
  ActionManager::OnLevelStarted(nullptr);
  EXPECT_TRUE(log.Messages(Engine::LogType::Warning).empty());
}

}  // namespace
}  // namespace UiTesting
