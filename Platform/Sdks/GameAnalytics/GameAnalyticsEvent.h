#pragma once
// One event the game-analytics SDK accepted, as the SDK keeps it: the arguments it was
// given and the JSON line it sent (see GameAnalyticsSimulation). Fields that do not belong
// to the event's kind keep their empty values.

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Sdks/GameAnalytics/GAAdAction.h"
#include "Platform/Sdks/GameAnalytics/GAAdType.h"
#include "Platform/Sdks/GameAnalytics/GAProgressionStatus.h"
#include "Platform/Sdks/GameAnalytics/GAResourceFlowType.h"

namespace GameAnalyticsSDK {

struct GameAnalyticsEvent {
  enum class Kind : std::int32_t { Progression = 0, Resource = 1, Design = 2, Ad = 3 };

  Kind kind = Kind::Design;
  // The event's identifier as the SDK sends it: progression "Start:New_Input:Level_1:Level_Progress"
  // (status and parts), resource "Source:coins:looting:on_level" (flow, currency, item type,
  // item id), design the event name; empty for ad events.
  std::string eventId;

  // Progression events. The attempt number is sent with Complete and Fail: the number of
  // Complete and Fail events of the same parts since the last Complete, this one included.
  GAProgressionStatus progressionStatus = GAProgressionStatus::Undefined;
  std::string progression01;
  std::string progression02;
  std::string progression03;
  std::optional<std::int32_t> score;
  std::optional<std::int32_t> attemptNum;

  // Resource events (the amount as given; the sent amount is negative for a Sink).
  GAResourceFlowType flowType = GAResourceFlowType::Undefined;
  std::string currency;
  float amount = 0;
  std::string itemType;
  std::string itemId;

  // Design events.
  std::optional<float> value;

  // Ad events.
  GAAdAction adAction = GAAdAction::Undefined;
  GAAdType adType = GAAdType::Undefined;
  std::string adSdkName;
  std::string adPlacement;

  // The line written to the events file, without its line break.
  std::string json;
};

}  // namespace GameAnalyticsSDK
