#pragma once
// The results of the mediation's fullscreen shows: the common results plus the SDK's
// ad-info record of the ad shown (`adInfo`, none until the SDK reported one).

#include <optional>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/InterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/RewardedAdResult.h"
#include "Platform/Sdks/LevelPlay/LevelPlayRecords.h"

namespace Velmarin::Advertisements::LevelPlay {

class LevelPlayRewardedAdResult : public RewardedAdResult {
 public:
  explicit LevelPlayRewardedAdResult(std::string placement) : RewardedAdResult(std::move(placement)) {}
  std::optional<LevelPlaySDK::LevelPlayAdInfo> adInfo;
};

class LevelPlayInterstitialAdResult : public InterstitialAdResult {
 public:
  explicit LevelPlayInterstitialAdResult(std::string placement) : InterstitialAdResult(std::move(placement)) {}
  std::optional<LevelPlaySDK::LevelPlayAdInfo> adInfo;
};

}  // namespace Velmarin::Advertisements::LevelPlay
