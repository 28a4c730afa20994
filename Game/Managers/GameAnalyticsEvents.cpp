/*
 * Turns game happenings into calls to the analytics SDK, one method per event. The methods hold no
 * state: they combine their arguments with the constants of the header, and LevelName and
 * UpgradeItemId build the variable parts so that the same level or upgrade is spelled alike in
 * each event.
 */
#include "Game/Managers/GameAnalyticsEvents.h"

#include "Platform/Sdks/GameAnalytics/GameAnalytics.h"

using GameAnalyticsSDK::GAAdAction;
using GameAnalyticsSDK::GAAdType;
using GameAnalyticsSDK::GameAnalytics;
using GameAnalyticsSDK::GAProgressionStatus;
using GameAnalyticsSDK::GAResourceFlowType;

std::string GameAnalyticsEvents::LevelName(std::int32_t levelNumber) { return "Level_" + std::to_string(levelNumber); }

std::string GameAnalyticsEvents::UpgradeItemId(std::string_view upgradeName) {
  std::string id = "up_";
  id.reserve(id.size() + upgradeName.size());
  // Only the blank character is replaced; "Fire Rate" becomes "up_Fire_Rate", and tabs or other
  // characters stay as they are.
  for (char c : upgradeName) id += c == ' ' ? '_' : c;
  return id;
}

void GameAnalyticsEvents::UpgradeBought(std::int32_t levelNumber, std::string_view upgradeName,
                                        std::int32_t purchases) {
  GameAnalytics::NewProgressionEvent(GAProgressionStatus::Complete, Progression01, LevelName(levelNumber),
                                     UpgradeItemId(upgradeName), purchases);
}

void GameAnalyticsEvents::CoinsLooted(std::int32_t amount) {
  // The SDK call takes a float amount, and a float holds whole numbers exactly only up to
  // 16777216.
  GameAnalytics::NewResourceEvent(GAResourceFlowType::Source, Currency, static_cast<float>(amount), "looting",
                                  "on_level");
}

void GameAnalyticsEvents::UpgradeSpent(float price, std::string_view upgradeName) {
  // The same item id as in UpgradeBought, so a purchase can be matched with its cost.
  GameAnalytics::NewResourceEvent(GAResourceFlowType::Sink, Currency, price, "upgrade0", UpgradeItemId(upgradeName));
}

void GameAnalyticsEvents::LastBulletProblemLoading(std::int32_t levelNumber) {
  GameAnalytics::NewDesignEvent("last_bullet_rewarded:problem_loading", static_cast<float>(levelNumber));
}

void GameAnalyticsEvents::LastBulletButtonShown(std::int32_t levelNumber) {
  GameAnalytics::NewDesignEvent("last_bullet_rewarded:button_shown", static_cast<float>(levelNumber));
}

void GameAnalyticsEvents::LastBulletButtonClicked(std::int32_t levelNumber) {
  GameAnalytics::NewDesignEvent("last_bullet_rewarded:button_clicked", static_cast<float>(levelNumber));
}

void GameAnalyticsEvents::WinAndRestart(std::int32_t levelNumber) {
  // The level is part of the event name here, giving "win_and_restart:Level_3" for level 3, while
  // the last-bullet events send it as the value.
  GameAnalytics::NewDesignEvent("win_and_restart:" + LevelName(levelNumber));
}

void GameAnalyticsEvents::RewardedAd(GAAdAction action) {
  GameAnalytics::NewAdEvent(action, GAAdType::RewardedVideo, AdNetwork, RewardedPlacement);
}

void GameAnalyticsEvents::InterstitialAd(GAAdAction action) {
  GameAnalytics::NewAdEvent(action, GAAdType::Interstitial, AdNetwork, InterstitialPlacement);
}
