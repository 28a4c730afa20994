/*
 * Numbers the ad actions and gives System::EnumNames their names as text.
 */
#pragma once
// What happened to an ad, for an ad event.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace GameAnalyticsSDK {

enum class GAAdAction : std::int32_t {
  // NewAdEvent rejects this value.
  Undefined = 0,
  Clicked = 1,
  Show = 2,
  FailedShow = 3,
  RewardReceived = 4,
  Request = 5,
  Loaded = 6,
};

}  // namespace GameAnalyticsSDK

template <>
struct System::EnumNames<GameAnalyticsSDK::GAAdAction> {
  using E = GameAnalyticsSDK::GAAdAction;
  static constexpr bool Flags = false;
  // A new action needs an entry here and a case in SentName in GameAnalytics.cpp, or NewAdEvent
  // refuses it.
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Undefined, "Undefined"},         {E::Clicked, "Clicked"}, {E::Show, "Show"},
      {E::FailedShow, "FailedShow"},       {E::RewardReceived, "RewardReceived"},
      {E::Request, "Request"},             {E::Loaded, "Loaded"}};
};
