/*
 * Holds one constant descriptor for each served ad format and maps a result contract to it. The
 * initializers are positional: the interval and max-number pairs have the same type, so swapping
 * them would still compile. Callers receive a pointer to a static object, which they must not
 * delete.
 */
#include "Core/Plenwarter/QvsdkSelector/QvsdkAdFormat.h"

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"
#include "Core/Plenwarter/QvsdkSelector/QvsdkSelectorConfigNode.h"

namespace Velmarin::Advertisements::Selectors {

namespace {

// The entry is a pointer to member, bound to a particular node only where it is used.
const QvsdkAdFormat Interstitial{
    ":Interstitial]",
    &QvsdkSelectorConfigNode::interstitialConfiguration,
    {"CPInterstitialInterval", "YorlInterstitialInterval"},
    {"CPInterstitialMaxNumber", "YorlInterstitialMaxNumber"},
    "CpInterstitialPossibleFirst",
    "MediationInterstitialRevenueThreshold",
};

const QvsdkAdFormat Rewarded{
    ":Rewarded]",
    &QvsdkSelectorConfigNode::rewardedVideoConfiguration,
    {"CPRewardedInterval", "YorlRewardedInterval"},
    {"CPRewardedMaxNumber", "YorlRewardedMaxNumber"},
    "CpRewardedPossibleFirst",
    "MediationRewardedRevenueThreshold",
};

// The empty possible-first key makes QvsdkRemoteSettings::Apply skip that setting for banners.
const QvsdkAdFormat Banner{
    ":Banner]",
    &QvsdkSelectorConfigNode::bannerConfiguration,
    {"CPBannerInterval", "YorlBannerInterval"},
    {"CPBannerMaxNumber", "YorlBannerMaxNumber"},
    "",
    "MediationBannerRevenueThreshold",
};

}  // namespace

// Compares type objects by address, so only the exact contract matches, not one derived from it.
const QvsdkAdFormat* QvsdkAdFormat::Of(const System::Type& resultContract) {
  if (&resultContract == &System::Type::Of<IInterstitialAdResult>()) return &Interstitial;
  if (&resultContract == &System::Type::Of<IRewardedAdResult>()) return &Rewarded;
  if (&resultContract == &System::Type::Of<IBannerAdResult>()) return &Banner;
  return nullptr;
}

}  // namespace Velmarin::Advertisements::Selectors
