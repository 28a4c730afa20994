#pragma once
// The records the simulated mediation SDK (LevelPlay) hands to its callers: the ad-info of a
// loaded or shown ad, errors, the reward placement, impression data with revenue, the user
// segment and the banner's size and position. Each prints a one-line text form for logs.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace LevelPlaySDK {

// The ad units, as the SDK names them in its records.
inline constexpr const char* RewardedVideoAdUnit = "rewarded_video";
inline constexpr const char* InterstitialAdUnit = "interstitial";
inline constexpr const char* BannerAdUnit = "banner";

// What the SDK tells about one ad: its unit, the network and instance that serve it and,
// when known, the revenue of one impression (in US dollars).
struct LevelPlayAdInfo {
  std::string auctionId;
  std::string adUnit;
  std::string country;
  std::string ab;
  std::string segmentName;
  std::string adNetwork;
  std::string instanceName;
  std::string instanceId;
  std::optional<double> revenue;
  std::string precision;
  std::string encryptedCPM;

  std::string ToString() const;
};

struct IronSourceError {
  std::int32_t code = 0;
  std::string description;

  std::int32_t getCode() const { return code; }
  const std::string& getDescription() const { return description; }
  std::string ToString() const;
};

// The rewarded placement: its name and the reward it grants.
struct IronSourcePlacement {
  std::string placementName;
  std::string rewardName;
  std::int32_t rewardAmount = 0;

  const std::string& getPlacementName() const { return placementName; }
  const std::string& getRewardName() const { return rewardName; }
  std::int32_t getRewardAmount() const { return rewardAmount; }
  std::string ToString() const;
};

// One paid impression.
struct IronSourceImpressionData {
  std::string auctionId;
  std::string adUnit;
  std::string country;
  std::string ab;
  std::string segmentName;
  std::string placement;
  std::string adNetwork;
  std::string instanceName;
  std::string instanceId;
  std::optional<double> revenue;
  std::string precision;
  std::optional<double> lifetimeRevenue;
  std::string encryptedCPM;

  std::string ToString() const;
};

// The user segment; callers set its name (and may set custom values).
struct IronSourceSegment {
  std::string segmentName;
  std::optional<std::int32_t> level;
  std::optional<bool> isPaying;
  std::map<std::string, std::string> customs;

  void setCustom(const std::string& key, const std::string& value) { customs[key] = value; }
};

enum class IronSourceBannerPosition : std::int32_t { TOP = 1, BOTTOM = 2 };

struct IronSourceBannerSize {
  std::string description;
  std::int32_t width = 320;
  std::int32_t height = 50;

  static IronSourceBannerSize BANNER() { return {"BANNER", 320, 50}; }
  static IronSourceBannerSize LARGE() { return {"LARGE", 320, 90}; }
  static IronSourceBannerSize RECTANGLE() { return {"RECTANGLE", 300, 250}; }
};

}  // namespace LevelPlaySDK
