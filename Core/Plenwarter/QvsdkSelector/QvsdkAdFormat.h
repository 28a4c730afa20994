#pragma once
// What the default selector knows of each ad format it serves: the suffix of its log
// preamble, the node's entry for it and the remote-configuration keys that overwrite it.
//
// | Format                  | Interval keys (first wins)                          | Max-number keys (first wins)                          | Possible-first key            | Revenue-threshold key                    |
// |-------------------------|-----------------------------------------------------|-------------------------------------------------------|-------------------------------|------------------------------------------|
// | IInterstitialAdResult   | "CPInterstitialInterval", "YorlInterstitialInterval" | "CPInterstitialMaxNumber", "YorlInterstitialMaxNumber" | "CpInterstitialPossibleFirst" | "MediationInterstitialRevenueThreshold" |
// | IRewardedAdResult       | "CPRewardedInterval", "YorlRewardedInterval"         | "CPRewardedMaxNumber", "YorlRewardedMaxNumber"         | "CpRewardedPossibleFirst"     | "MediationRewardedRevenueThreshold"     |
// | IBannerAdResult         | "CPBannerInterval", "YorlBannerInterval"             | "CPBannerMaxNumber", "YorlBannerMaxNumber"             | none                          | "MediationBannerRevenueThreshold"       |
//
// Any other format has no entry and no keys.

#include <array>
#include <memory>
#include <string_view>

#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorAdUnitConfig.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Advertisements::Selectors {

class QvsdkSelectorConfigNode;

struct QvsdkAdFormat {
  using Entry = std::shared_ptr<QvsdkSelectorAdUnitConfig> QvsdkSelectorConfigNode::*;

  // Appended to "[QvsdkSelector" (":Interstitial]", ...).
  std::string_view preambleSuffix;
  Entry entry = nullptr;
  std::array<std::string_view, 2> intervalKeys;
  std::array<std::string_view, 2> maxNumberKeys;
  // Empty when the format has none.
  std::string_view possibleFirstKey;
  std::string_view revenueThresholdKey;

  // The format of the result contract; null for any other contract.
  static const QvsdkAdFormat* Of(const System::Type& resultContract);
};

}  // namespace Velmarin::Advertisements::Selectors
