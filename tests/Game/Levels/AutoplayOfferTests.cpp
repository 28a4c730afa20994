// The autoplay bot and the last-bullet offer over the real ads layer: the shipped scenes and
// configuration, a started core and the simulated mediation network filling. The bot takes
// the offer with a finger tap on its button through the event system, or leaves it alone.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedController.h"
#include "Game/AdsManager.h"
#include "Game/Autoplay/AutoplayBot.h"
#include "Game/Game/ActionManager.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/UI/RewardedPopupBehaviour.h"
#include "Game/UiKit/Multitool/MultitoolButton.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/UI/RectTransform.h"
#include "Platform/Engine/UI/RectTransformUtility.h"
#include "Platform/Sdks/LevelPlay/LevelPlaySimulation.h"
#include "tests/Game/Integration/AdsIntegrationSupport.h"

namespace {

using LevelPlaySDK::LevelPlaySettings;
using LevelPlaySDK::LevelPlaySimulation;
using Velmarin::Advertisements::AdState;

struct OfferCase {
  const char* name;
  bool acceptOffers;
  // What the game does with the bot's answer.
  int pickups;
  int offersTaken;
  std::size_t rewardedShows;
  std::size_t buttonClicks;
};

class AutoplayOfferTest : public AdsIntegration::AdsIntegrationTest, public ::testing::WithParamInterface<OfferCase> {
 protected:
  // The first level runs, both units are filled and the bridge's start-up prepares are over.
  void BootFilledAndReady() {
    LevelPlaySettings settings = LevelPlaySimulation::Settings();
    settings.seed = 11;
    settings.rewarded.fillRate = 1.0;
    settings.interstitial.fillRate = 1.0;
    settings.banner.fillRate = 1.0;
    StartAt(0, settings);
    ASSERT_TRUE(RunUntil([] { return Rewarded()->State() == AdState::Ready; }, 30.0));
    RunUntil([] { return Engine::Time::ScaledTime() >= 8.0f; }, 10.0);
    ASSERT_TRUE(AdsManager::Instance->IsRewardedReady());
  }

  static RewardedPopupBehaviour& Popup() {
    RewardedPopupBehaviour* popup = Engine::Object::FindObjectOfType<RewardedPopupBehaviour>();
    if (!popup) throw std::logic_error("the game scene has no last-bullet offer");
    return *popup;
  }
  static PlayerController& Player() {
    PlayerController* player = Referee().player.Get();
    if (!player) throw std::logic_error("the level has no player");
    return *player;
  }
  // The offer's "+3 AMMO" button.
  static const Engine::UI::RectTransform& RewardButton() {
    for (const auto* button : Popup().windowObject->GetComponentsInChildren<Multitool::MultitoolButton>()) {
      if (button->buttonType == Multitool::ButtonTypes::RewardedAmmo) return *button->GetComponent<Engine::UI::RectTransform>();
    }
    throw std::logic_error("the offer has no reward button");
  }
};

TEST_P(AutoplayOfferTest, TheBotAnswersTheLastBulletOfferWithATapOrLeavesItAlone) {
  const OfferCase& c = GetParam();
  BootFilledAndReady();
  int pickups = 0;
  int bulletsAtPickup = -1;
  bool endedAtPickup = true;
  ActionManager::OnAmmoPickup.Add([&] {
    ++pickups;
    bulletsAtPickup = Player().bulletCount;  // the character took its three bullets first
    endedAtPickup = Referee().HasEnded();
  });
  int presses = 0;
  ActionManager::OnRewardedAmmoPressed.Add([&presses] { ++presses; });

  AutoplayBot::Options options;
  options.levels = 1;
  options.seed = 7;
  options.acceptOffers = c.acceptOffers;
  AutoplayBot bot(options);
  bot.Start();
  Engine::Player::RunFrames(2);  // the bot has found the running level
  EXPECT_FALSE(AutoplayBot::OfferButtonPoint(Popup()));  // closed: nothing to tap

  // The shot that leaves the last bullet: the offer opens (a rewarded ad is ready).
  Player().bulletCount = 1;
  ActionManager::OnLowAmmo();
  ASSERT_TRUE(Popup().IsWindowOpen());
  const auto point = AutoplayBot::OfferButtonPoint(Popup());
  ASSERT_TRUE(point);
  EXPECT_TRUE(Engine::UI::RectTransformUtility::RectangleContainsScreenPoint(RewardButton(), *point));

  // Only the bot's finger can answer it; it plays the level to its end.
  ASSERT_TRUE(RunUntil([&bot] { return bot.Finished(); }, 90.0));
  bot.Stop();
  const AutoplayBot::LevelResult& level = bot.Results().at(0);
  EXPECT_EQ(level.offersShown, 1);
  EXPECT_EQ(level.offersTaken, c.offersTaken);
  EXPECT_EQ(presses, c.offersTaken);
  EXPECT_EQ(pickups, c.pickups);
  EXPECT_EQ(SdkCalls("showRewardedVideo"), c.rewardedShows);
  EXPECT_EQ(DesignEvents("last_bullet_rewarded:button_clicked").size(), c.buttonClicks);
  EXPECT_FALSE(level.timedOut);
  // The level went on after the offer: the bot shot again (with the new bullets or its last).
  EXPECT_GE(level.shots, 1);
  if (c.pickups > 0) {
    EXPECT_EQ(bulletsAtPickup, 4);
    EXPECT_FALSE(endedAtPickup);
    EXPECT_EQ(RewardedPopupBehaviour::lastUsedOnLevel, 0);
  } else {
    EXPECT_EQ(RewardedPopupBehaviour::lastUsedOnLevel, -1);
  }
  EXPECT_FALSE(Popup().IsWindowOpen());
  EXPECT_TRUE(log.Messages(Engine::LogType::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(AcceptOrNot, AutoplayOfferTest,
                         ::testing::Values(OfferCase{"Accepted", true, 1, 1, 1u, 1u}, OfferCase{"Declined", false, 0, 0, 0u, 0u}),
                         [](const ::testing::TestParamInfo<OfferCase>& param) { return std::string(param.param.name); });

}  // namespace
