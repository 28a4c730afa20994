/*
 * Builds the one-line log texts of the SDK's records as label and value pairs split by commas. The
 * ad info and the impression are joined by hand, the error and the placement go through
 * System::Format. Values are inserted as they stand, without quotes or escapes, so the result is
 * for reading and not for parsing back.
 */
#include "Platform/Sdks/LevelPlay/LevelPlayRecords.h"

#include "Platform/Runtime/Format.h"

namespace LevelPlaySDK {

namespace {

// An unknown revenue prints as null, which keeps it apart from a known revenue of zero.
std::string RevenueText(const std::optional<double>& revenue) {
  return revenue ? System::Format("{0}", *revenue) : std::string("null");
}

}  // namespace

std::string LevelPlayAdInfo::ToString() const {
  return "adUnit: " + adUnit + ", auctionId: " + auctionId + ", adNetwork: " + adNetwork + ", instanceName: " + instanceName +
         ", instanceId: " + instanceId + ", segmentName: " + segmentName + ", country: " + country + ", ab: " + ab +
         ", revenue: " + RevenueText(revenue) + ", precision: " + precision;
}

std::string IronSourceError::ToString() const { return System::Format("code: {0}, description: {1}", code, description); }

std::string IronSourcePlacement::ToString() const {
  return System::Format("placementName: {0}, rewardName: {1}, rewardAmount: {2}", placementName, rewardName, rewardAmount);
}

// As in the ad info's text, encryptedCPM is not printed.
std::string IronSourceImpressionData::ToString() const {
  return "adUnit: " + adUnit + ", placement: " + placement + ", adNetwork: " + adNetwork + ", instanceName: " + instanceName +
         ", instanceId: " + instanceId + ", segmentName: " + segmentName + ", country: " + country + ", ab: " + ab +
         ", auctionId: " + auctionId + ", revenue: " + RevenueText(revenue) + ", precision: " + precision +
         ", lifetimeRevenue: " + RevenueText(lifetimeRevenue);
}

}  // namespace LevelPlaySDK
