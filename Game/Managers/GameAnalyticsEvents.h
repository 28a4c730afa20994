#pragma once
// The game's analytics events other than the level progressions (GameAnalyticsManager),
// with their exact fields, sent through the game-analytics SDK. The components that send
// them call these; n is the level number (GameInstance::currentLevelIndex + 1).
//
// | Call                            | Kind        | Fields                                                       |
// |---------------------------------|-------------|--------------------------------------------------------------|
// | UpgradeBought(n, name, count)   | progression | Complete, "New_Input", "Level_n", "up_" + name, score count  |
// | CoinsLooted(amount)             | resource    | Source, "coins", amount, "looting", "on_level"               |
// | UpgradeSpent(price, name)       | resource    | Sink, "coins", price, "upgrade0", "up_" + name               |
// | LastBulletProblemLoading(n)     | design      | "last_bullet_rewarded:problem_loading", value n              |
// | LastBulletButtonShown(n)        | design      | "last_bullet_rewarded:button_shown", value n                 |
// | LastBulletButtonClicked(n)      | design      | "last_bullet_rewarded:button_clicked", value n               |
// | WinAndRestart(n)                | design      | "win_and_restart:Level_n", no value                          |
// | RewardedAd(action)              | ad          | action, RewardedVideo, "tarn", "last_bullet"                 |
// | InterstitialAd(action)          | ad          | action, Interstitial, "tarn", "between_levels"               |
//
// The upgrade's name enters the item id with every blank written as "_". Level numbers are
// decimal without leading zeros.

#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Sdks/GameAnalytics/GAAdAction.h"

class GameAnalyticsEvents {
 public:
  GameAnalyticsEvents() = delete;

  static constexpr std::string_view Progression01 = "New_Input";
  static constexpr std::string_view LevelProgress = "Level_Progress";
  static constexpr std::string_view Currency = "coins";
  static constexpr std::string_view AdNetwork = "tarn";
  static constexpr std::string_view RewardedPlacement = "last_bullet";
  static constexpr std::string_view InterstitialPlacement = "between_levels";

  // "Level_" + n.
  static std::string LevelName(std::int32_t levelNumber);
  // "up_" + the name with every blank as "_".
  static std::string UpgradeItemId(std::string_view upgradeName);

  static void UpgradeBought(std::int32_t levelNumber, std::string_view upgradeName, std::int32_t purchases);
  static void CoinsLooted(std::int32_t amount);
  static void UpgradeSpent(float price, std::string_view upgradeName);
  static void LastBulletProblemLoading(std::int32_t levelNumber);
  static void LastBulletButtonShown(std::int32_t levelNumber);
  static void LastBulletButtonClicked(std::int32_t levelNumber);
  static void WinAndRestart(std::int32_t levelNumber);
  static void RewardedAd(GameAnalyticsSDK::GAAdAction action);
  static void InterstitialAd(GameAnalyticsSDK::GAAdAction action);
};
