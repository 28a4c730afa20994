// The last-bullet offer: the readiness check and its analytics, the payout remembered per
// level, the five-second countdown with its colours and ring, and the window closing on the
// reward, a cleared or failed level, or the countdown's end. The ads bridge runs over the
// scripted advertisements service of the flow tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/AdsManager.h"
#include "Game/Game/ActionManager.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/UI/RewardedPopupBehaviour.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/UI/Canvas.h"
#include "Platform/Engine/UI/Image.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Engine/UI/Text.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Sdks/GameAnalytics/GameAnalyticsSimulation.h"
#include "tests/Game/Flow/FlowTestSupport.h"

namespace FlowTesting {
namespace {

using Kind = GameAnalyticsSDK::GameAnalyticsEvent::Kind;

const Engine::Color Calm{0.0f, 1.0f, 0.0f, 1.0f};
const Engine::Color Hurry{1.0f, 0.0f, 0.0f, 1.0f};

class RewardedPopupTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    RewardedPopupBehaviour::lastUsedOnLevel = -1;
    StartCore({.ads = true});
    Engine::SceneManager::AddToBuild("Game", [this](Engine::Scene) { Build(); });
    Engine::Player::Boot();
    Engine::Player::RunFrames(3);  // the bridge has taken the controllers
    ASSERT_TRUE(AdsManager::Instance);
    ASSERT_TRUE(AdsManager::Instance->controllerRewarded);
    GameAnalyticsSDK::GameAnalyticsSimulation::ClearEvents();
  }
  void TearDown() override {
    RewardedPopupBehaviour::lastUsedOnLevel = -1;
    FlowTest::TearDown();
  }

  void Build() {
    Engine::GameObject::Create("Ads").AddComponent<AdsManager>();
    Engine::GameObject& canvas = Engine::GameObject::Create("Canvas");
    canvas.AddComponent<Engine::UI::Canvas>();
    Engine::GameObject& host = Child("RewardedPopup", canvas);
    popup_ = &host.AddComponent<RewardedPopupBehaviour>();
    window_ = &Child("Window", host);
    image_ = &Child("Counter", *window_).AddComponent<Engine::UI::Image>();
    mask_ = &Child("CounterMask", *window_).AddComponent<Engine::UI::Image>();
    text_ = &Child("CounterText", *window_).AddComponent<Engine::UI::Text>();
    popup_->windowObject = window_;
    popup_->counterImage = image_;
    popup_->counterImageMask = mask_;
    popup_->counterText = text_;
    popup_->counterColor1 = Calm;
    popup_->counterColor2 = Hurry;
  }

  static Engine::GameObject& Child(const std::string& name, Engine::GameObject& parent) {
    Engine::GameObject& obj = Engine::GameObject::Create(name);
    obj.GetTransform().SetParent(&parent.GetTransform(), false);
    Engine::UI::EnsureRectTransform(obj);
    return obj;
  }

  static std::vector<std::string> DesignEvents() {
    std::vector<std::string> lines;
    for (const auto& e : Sent(Kind::Design)) {
      lines.push_back(System::Format("{0} {1}", e.eventId, e.value.value_or(-1.0f)));
    }
    return lines;
  }

  bool Open() const { return window_->ActiveSelf(); }

  RewardedPopupBehaviour* popup_ = nullptr;
  Engine::GameObject* window_ = nullptr;
  Engine::UI::Image* image_ = nullptr;
  Engine::UI::Image* mask_ = nullptr;
  Engine::UI::Text* text_ = nullptr;
};

TEST_F(RewardedPopupTest, HiddenUntilTheLastBullet) { EXPECT_FALSE(Open()); }

TEST_F(RewardedPopupTest, NoAdReadyMeansNoWindowAndOneProblemEvent) {
  GameInstance::currentLevelIndex = 2;
  ActionManager::OnLowAmmo();
  EXPECT_FALSE(Open());
  EXPECT_EQ(DesignEvents(), std::vector<std::string>{"last_bullet_rewarded:problem_loading 3"});
  Engine::Player::RunFor(6.0);
  EXPECT_EQ(DesignEvents().size(), 1u);
}

TEST_F(RewardedPopupTest, NoBridgeIsAProblemToo) {
  Engine::Object::Destroy(AdsManager::Instance->GetGameObject());
  Engine::Player::RunFrames(1);
  ActionManager::OnLowAmmo();
  EXPECT_FALSE(Open());
  EXPECT_EQ(DesignEvents(), std::vector<std::string>{"last_bullet_rewarded:problem_loading 1"});
}

TEST_F(RewardedPopupTest, CountsDownFiveSecondsAndCloses) {
  Ads().rewarded->ready = true;
  ActionManager::OnLowAmmo();
  ASSERT_TRUE(Open());
  EXPECT_EQ(DesignEvents(), std::vector<std::string>{"last_bullet_rewarded:button_shown 1"});
  EXPECT_FLOAT_EQ(window_->GetTransform().LocalScale().x, 1.1f);
  EXPECT_FLOAT_EQ(mask_->FillAmount(), 1.0f);

  struct Second {
    const char* text;
    Engine::Color color;
  };
  const Second seconds[] = {{"4", Calm}, {"3", Calm}, {"2", Hurry}, {"1", Hurry}, {"0", Hurry}};
  for (int s = 0; s < 5; ++s) {
    SCOPED_TRACE(s);
    if (s > 0) Engine::Player::RunFor(1.0);
    EXPECT_TRUE(Open());
    EXPECT_EQ(text_->GetText(), seconds[s].text);
    EXPECT_EQ(text_->GetColor(), seconds[s].color);
    EXPECT_EQ(image_->GetColor(), seconds[s].color);
  }
  EXPECT_NEAR(mask_->FillAmount(), 0.2f, 0.02f);  // 4 s of a linear 5-s ring
  EXPECT_FLOAT_EQ(window_->GetTransform().LocalScale().x, 1.0f);
  Engine::Player::RunFor(1.05);
  EXPECT_FALSE(Open());
  // The level goes on: nothing but the shown event was reported.
  EXPECT_EQ(DesignEvents().size(), 1u);
}

TEST_F(RewardedPopupTest, ClosesOnTheRewardAClearedOrAFailedLevel) {
  struct Closer {
    const char* name;
    void (*raise)();
  };
  const Closer closers[] = {
      {"reward", [] { ActionManager::OnAmmoPickup(); }},
      {"cleared", [] { ActionManager::OnAllEnemiesAreDead(); }},
      {"failed", [] { ActionManager::OnLevelFailed(nullptr); }},
  };
  Ads().rewarded->ready = true;
  for (const Closer& closer : closers) {
    SCOPED_TRACE(closer.name);
    ActionManager::OnLowAmmo();
    ASSERT_TRUE(Open());
    Engine::Player::RunFor(1.5);
    closer.raise();
    EXPECT_FALSE(Open());
    EXPECT_FALSE(popup_->counterRoutine.IsRunning());
    const std::string frozen = text_->GetText();
    const float fill = mask_->FillAmount();
    Engine::Player::RunFor(2.0);
    EXPECT_EQ(text_->GetText(), frozen);
    EXPECT_FLOAT_EQ(mask_->FillAmount(), fill);
  }
}

TEST_F(RewardedPopupTest, AReopenedWindowRunsOneCountdown) {
  Ads().rewarded->ready = true;
  ActionManager::OnLowAmmo();
  Engine::Player::RunFor(3.0);
  ActionManager::OnLowAmmo();
  EXPECT_EQ(text_->GetText(), "4");
  EXPECT_FLOAT_EQ(mask_->FillAmount(), 1.0f);
  Engine::Player::RunFor(2.5);  // past the first countdown's end
  EXPECT_TRUE(Open());
  EXPECT_EQ(text_->GetText(), "2");
  EXPECT_NEAR(mask_->FillAmount(), 0.5f, 0.02f);
  Engine::Player::RunFor(2.6);
  EXPECT_FALSE(Open());
}

TEST_F(RewardedPopupTest, APayoutStopsTheOfferOnItsLevelUntilARestart) {
  GameInstance::currentLevelIndex = 4;
  Ads().rewarded->ready = true;
  ActionManager::OnLowAmmo();
  ActionManager::OnRewardedAmmoPressed();
  AdsManager::Instance->PrepareAndShowRewarded();  // what the referee does on the button
  ASSERT_TRUE(Ads().rewarded->Finish({.success = true, .rewarded = true}));
  EXPECT_EQ(RewardedPopupBehaviour::lastUsedOnLevel, 4);
  EXPECT_FALSE(Open());  // the reward closed it
  GameAnalyticsSDK::GameAnalyticsSimulation::ClearEvents();

  // Later in the same level: no window. The ad is checked first, so a unit not ready again
  // is still reported as a loading problem; a ready one opens nothing and reports nothing.
  ActionManager::OnLowAmmo();
  EXPECT_FALSE(Open());
  EXPECT_EQ(DesignEvents(), std::vector<std::string>{"last_bullet_rewarded:problem_loading 5"});
  GameAnalyticsSDK::GameAnalyticsSimulation::ClearEvents();
  Ads().rewarded->ready = true;
  ActionManager::OnLowAmmo();
  EXPECT_FALSE(Open());
  EXPECT_TRUE(DesignEvents().empty());

  // The next level keeps the payout but has another index.
  GameInstance::currentLevelIndex = 5;
  ActionManager::OnLowAmmo();
  EXPECT_TRUE(Open());

  // A payout there (the bridge's reward closes the window), then a restart forgets it.
  AdsManager::Instance->HandleReward();
  EXPECT_FALSE(Open());
  EXPECT_EQ(RewardedPopupBehaviour::lastUsedOnLevel, 5);
  ActionManager::OnLowAmmo();
  EXPECT_FALSE(Open());
  ActionManager::OnRestartLevel();
  EXPECT_EQ(RewardedPopupBehaviour::lastUsedOnLevel, -1);
  ActionManager::OnLowAmmo();
  EXPECT_TRUE(Open());
}

}  // namespace
}  // namespace FlowTesting
