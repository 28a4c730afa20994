/*
 * Numbers the ad kinds and gives System::EnumNames their names as text.
 */
#pragma once
// The kind of ad an ad event is about.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace GameAnalyticsSDK {

enum class GAAdType : std::int32_t {
  // NewAdEvent rejects this value.
  Undefined = 0,
  Video = 1,
  RewardedVideo = 2,
  Playable = 3,
  Interstitial = 4,
  OfferWall = 5,
  Banner = 6,
};

}  // namespace GameAnalyticsSDK

template <>
struct System::EnumNames<GameAnalyticsSDK::GAAdType> {
  using E = GameAnalyticsSDK::GAAdType;
  static constexpr bool Flags = false;
  // A new kind needs an entry here and a case in SentName in GameAnalytics.cpp, or NewAdEvent
  // refuses it.
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Undefined, "Undefined"},       {E::Video, "Video"},         {E::RewardedVideo, "RewardedVideo"},
      {E::Playable, "Playable"},         {E::Interstitial, "Interstitial"}, {E::OfferWall, "OfferWall"},
      {E::Banner, "Banner"}};
};
