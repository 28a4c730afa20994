// The level title, the low-ammo banner and the red damage overlay, driven through the hub
// on the virtual clock.

#include <gtest/gtest.h>

#include "Game/Game/ActionManager.h"
#include "Game/Game/UI/DamageOverlayBehaviour.h"
#include "Game/Game/UI/LevelTitle.h"
#include "Game/Game/UI/LowAmmoBanner.h"
#include "Platform/Engine/UI/CanvasGroup.h"
#include "tests/Game/UI/UiTestSupport.h"

namespace UiTesting {
namespace {

// The offsets and end scale are set here, so the positions in the tests follow from these numbers:
// the title starts at y -300 with scale 1 and ends at y 700 with scale 0.6.
class LevelTitleTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    title_ = &Element("LevelTitle").AddComponent<LevelTitle>();
    object_ = &Element("Title", &title_->GetGameObject());
    text_ = &Label("LevelIndex", object_);
    title_->levelTitleObject = object_;
    title_->levelindexText = text_;
    title_->startOffsetY = -300.0f;
    title_->endOffsetY = 700.0f;
    title_->endScale = 0.6f;
  }

  Engine::UI::RectTransform& Rect() const { return *object_->GetComponent<Engine::UI::RectTransform>(); }

  LevelTitle* title_ = nullptr;
  Engine::GameObject* object_ = nullptr;
  Engine::UI::Text* text_ = nullptr;
};

TEST_F(LevelTitleTest, HiddenAtStartUntilALevelIsLoaded) {
  Frames(1);
  EXPECT_FALSE(object_->ActiveSelf());
}

TEST_F(LevelTitleTest, ShowsTheLevelNumberThenMovesUpAndShrinks) {
  Frames(1);
  ActionManager::OnLevelLoaded(3, "Docks");
  EXPECT_TRUE(log.Contains(Engine::LogType::Log, "ShowLevelTitle: 3 Docks"));
  EXPECT_TRUE(object_->ActiveSelf());
  EXPECT_EQ(text_->GetText(), "Level 3");
  EXPECT_EQ(object_->GetTransform().LocalScale(), Engine::Vector3::One());
  EXPECT_FLOAT_EQ(Rect().AnchoredPosition().y, -300.0f);
  EXPECT_FLOAT_EQ(Rect().AnchoredPosition().x, 0.0f);

  // At 0.45 s the title is still held at its start, and at 0.8 s it has arrived, so the whole move
  // lies between the two checks.
  RunFor(0.45);
  EXPECT_FLOAT_EQ(Rect().AnchoredPosition().y, -300.0f);
  RunFor(0.35);
  EXPECT_FLOAT_EQ(Rect().AnchoredPosition().y, 700.0f);
  EXPECT_FLOAT_EQ(object_->GetTransform().LocalScale().x, 0.6f);
  // The title is not hidden after the move; it rests at its end position.
  RunFor(2.0);
  EXPECT_TRUE(object_->ActiveSelf());
  EXPECT_FLOAT_EQ(Rect().AnchoredPosition().y, 700.0f);
}

// Here the level is loaded before the title's first frame, so the hiding done at start must not
// undo a title that is already shown.
TEST_F(LevelTitleTest, ATitleLoadedBeforeTheFirstFrameStaysShown) {
  ActionManager::OnLevelLoaded(1, "Courtyard");
  Frames(1);
  EXPECT_TRUE(object_->ActiveSelf());
  EXPECT_EQ(text_->GetText(), "Level 1");
}

TEST_F(LevelTitleTest, ANewTitleDuringTheAnimationStartsOver) {
  Frames(1);
  ActionManager::OnLevelLoaded(1, "A");
  // 0.6 s falls between the hold at 0.45 s and the arrival at 0.8 s, so the first run's tweens are
  // active when the second title comes.
  RunFor(0.6);  // moving
  ActionManager::OnLevelLoaded(2, "B");
  EXPECT_FLOAT_EQ(Rect().AnchoredPosition().y, -300.0f);
  // 0.9 s after the first title, whose move would be over by now, but only 0.3 s into the second
  // one's hold.
  RunFor(0.3);
  // The first run's tweens no longer pull the title.
  EXPECT_FLOAT_EQ(Rect().AnchoredPosition().y, -300.0f);
  EXPECT_EQ(object_->GetTransform().LocalScale(), Engine::Vector3::One());
  RunFor(0.5);
  EXPECT_FLOAT_EQ(Rect().AnchoredPosition().y, 700.0f);
  EXPECT_EQ(text_->GetText(), "Level 2");
}

class LowAmmoBannerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    host_ = &Element("LowAmmo").AddComponent<LowAmmoBanner>();
    banner_ = &Element("Banner", &host_->GetGameObject());
    text_ = &Label("BannerText", banner_);
    host_->banner = banner_;
    host_->bannerText = text_;
    // One frame lets the host hide the banner, which the tests take as their starting state.
    Frames(1);
  }

  LowAmmoBanner* host_ = nullptr;
  Engine::GameObject* banner_ = nullptr;
  Engine::UI::Text* text_ = nullptr;
};

TEST_F(LowAmmoBannerTest, PopsInBlinksAndHidesAfterOneSecond) {
  EXPECT_FALSE(banner_->ActiveSelf());
  ActionManager::OnLowAmmo();
  EXPECT_TRUE(banner_->ActiveSelf());
  // The pop starts enlarged at 1.1 in the same call and settles to 1 within 0.26 s.
  EXPECT_FLOAT_EQ(banner_->GetTransform().LocalScale().x, 1.1f);
  RunFor(0.26);
  EXPECT_NEAR(banner_->GetTransform().LocalScale().x, 1.0f, 1e-4f);
  RunFor(0.25);  // half-way through the blink: the text is out
  EXPECT_NEAR(text_->GetColor().a, 0.0f, 0.05f);
  RunFor(0.25);
  EXPECT_NEAR(text_->GetColor().a, 1.0f, 0.05f);
  EXPECT_TRUE(banner_->ActiveSelf());
  // 1.06 s in total, just past the second for which the banner stays.
  RunFor(0.3);
  EXPECT_FALSE(banner_->ActiveSelf());
  // The hidden banner is left at scale 0.5, so the next warning has to set the scale again and
  // cannot rely on it being 1.
  EXPECT_NEAR(banner_->GetTransform().LocalScale().x, 0.5f, 1e-4f);
}

TEST_F(LowAmmoBannerTest, AnotherWarningMidBlinkStartsOverWithTheTextVisible) {
  ActionManager::OnLowAmmo();
  RunFor(0.5);
  // Makes sure the text is faded at this moment; otherwise the check for full alpha after the
  // second warning would prove nothing.
  ASSERT_LT(text_->GetColor().a, 0.5f);
  ActionManager::OnLowAmmo();
  EXPECT_FLOAT_EQ(text_->GetColor().a, 1.0f);
  EXPECT_FLOAT_EQ(banner_->GetTransform().LocalScale().x, 1.1f);
  // 1.4 s after the first warning but 0.9 s after the second: a hide left over from the first run
  // would have closed the banner.
  RunFor(0.9);
  EXPECT_TRUE(banner_->ActiveSelf());
  RunFor(0.2);
  EXPECT_FALSE(banner_->ActiveSelf());
  // The blink must not leave the text transparent for the next warning.
  EXPECT_NEAR(text_->GetColor().a, 1.0f, 1e-4f);
}

class DamageOverlayTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Engine::GameObject& overlay = Element("DamageOverlay");
    group_ = &overlay.AddComponent<Engine::UI::CanvasGroup>();
    // The behaviour is given no reference to the CanvasGroup; the two share one object, and the
    // group is added first.
    overlay.AddComponent<DamageOverlayBehaviour>();
    Frames(1);
  }
  Engine::UI::CanvasGroup* group_ = nullptr;
};

TEST_F(DamageOverlayTest, FlashesRedAndFadesOutInHalfASecond) {
  EXPECT_FLOAT_EQ(group_->Alpha(), 0.0f);
  ActionManager::OnEnemyHitted(10.0f, Engine::Vector3{1.0f, 0.0f, 1.0f});
  EXPECT_FLOAT_EQ(group_->Alpha(), 1.0f);
  RunFor(0.25);
  EXPECT_GT(group_->Alpha(), 0.0f);
  EXPECT_LT(group_->Alpha(), 1.0f);
  ActionManager::OnEnemyHitted(10.0f, Engine::Vector3{1.0f, 0.0f, 1.0f});  // a second hit starts over
  EXPECT_FLOAT_EQ(group_->Alpha(), 1.0f);
  // 0.65 s after the first hit, longer than a whole fade, so the overlay is visible only if the
  // second hit restarted it.
  RunFor(0.4);
  EXPECT_GT(group_->Alpha(), 0.0f);
  RunFor(0.15);
  EXPECT_FLOAT_EQ(group_->Alpha(), 0.0f);
}

TEST_F(DamageOverlayTest, ALevelStartClearsItAtOnce) {
  ActionManager::OnEnemyHitted(10.0f, Engine::Vector3{});
  RunFor(0.1);
  ActionManager::OnLevelStarted(nullptr);
  EXPECT_FLOAT_EQ(group_->Alpha(), 0.0f);
  // The fade was cut off at 0.1 s; if its tween still ran, it would write a value above 0 back
  // here.
  RunFor(0.2);
  EXPECT_FLOAT_EQ(group_->Alpha(), 0.0f);
}

}  // namespace
}  // namespace UiTesting
