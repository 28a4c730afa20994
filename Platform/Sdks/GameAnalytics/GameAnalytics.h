#pragma once
// The game-analytics SDK: the calls the game makes.
//
//   GameAnalyticsSDK::GameAnalytics::Initialize();
//   GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "New_Input", "Level_1", "Level_Progress");
//   GameAnalytics::NewResourceEvent(GAResourceFlowType::Source, "coins", 25, "looting", "on_level");
//   GameAnalytics::NewDesignEvent("last_bullet_rewarded:button_shown", 3);
//   GameAnalytics::NewAdEvent(GAAdAction::Request, GAAdType::RewardedVideo, "tarn", "last_bullet");
//
// - Nothing is sent before `Initialize` succeeded: an event before it is dropped with the
//   warning "GameAnalytics: Progression event dropped: the SDK is not initialized." (Design,
//   Resource, Ad likewise). The game initializes the SDK in its boot scene, before any
//   level is built, so no event of the game is lost this way; the SDK does not queue them.
// - Each event is validated as the analytics service documents it, and a failing event is
//   dropped with one warning "GameAnalytics: Validation fail - {kind} event - {field}: {why}".
//   Texts (progression parts, item types and ids, design event parts, ad placements) are 1
//   to 64 characters of letters, digits, blanks and - _ . ( ) ! ?; progressions are set as
//   01, 01+02 or 01+02+03 (an empty text is an absent part); a design event id has 1 to 5
//   parts separated by ":"; a resource amount is positive (the flow gives the sign) and its
//   currency and item type are among the configured ones; an ad SDK name is lower-case
//   letters, digits and "_"; enumerations are not Undefined; numbers are finite.
// - A sent event is kept in memory in order and appended as one JSON line to the events
//   file (see GameAnalyticsSimulation for both, and for the settings).
//
// Thread-safe; the game calls it on the main thread.

#include <cstdint>
#include <string_view>

#include "Platform/Sdks/GameAnalytics/GAAdAction.h"
#include "Platform/Sdks/GameAnalytics/GAAdType.h"
#include "Platform/Sdks/GameAnalytics/GAProgressionStatus.h"
#include "Platform/Sdks/GameAnalytics/GAResourceFlowType.h"

namespace GameAnalyticsSDK {

class GameAnalytics {
 public:
  // Starts the session. A second call only warns. With the setting `initializationFails`
  // it logs an error and the SDK stays uninitialized (a later call may succeed).
  static void Initialize();
  static bool IsInitialized();

  static void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                  std::string_view progression02, std::string_view progression03);
  static void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                  std::string_view progression02, std::string_view progression03,
                                  std::int32_t score);
  static void NewResourceEvent(GAResourceFlowType flowType, std::string_view currency, float amount,
                               std::string_view itemType, std::string_view itemId);
  static void NewDesignEvent(std::string_view eventName);
  static void NewDesignEvent(std::string_view eventName, float eventValue);
  static void NewAdEvent(GAAdAction adAction, GAAdType adType, std::string_view adSdkName,
                         std::string_view adPlacement);
};

}  // namespace GameAnalyticsSDK
