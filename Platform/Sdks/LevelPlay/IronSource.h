#pragma once
// The simulated mediation SDK (LevelPlay): the calls its callers make, on the agent.
//
//   auto& agent = LevelPlaySDK::IronSource::Agent();
//   agent.setConsent(true);
//   agent.setUserId("device-1");
//   agent.init("app-key");              // onSdkInitializationCompletedEvent after the delay
//   agent.loadInterstitial();           // onAdReadyEvent or onAdLoadFailedEvent after the latency
//   agent.showInterstitial("level_end");
//
// - Before `init` completed, loads are refused (a load-failed event with code 508,
//   "Init not called") and shows fail (code 509).
// - Rewarded ads load by themselves after the start, and again after each close, unless
//   `setManualLoadRewardedVideo(true)` came before `init`; then `loadRewardedVideo()` loads
//   one, reported with onAdReadyEvent / onAdLoadFailedEvent.
// - A load fills by the unit's fill rate after its latency; a show of a loaded ad opens in
//   the next frame (with its impression data), may be clicked, and closes after the unit's
//   show duration (a rewarded ad grants its reward just before it closes). A show without a
//   loaded ad fails (509 "Show Fail - No ads to show"), one of a capped placement too (524
//   "Placement is capped").
// - Banners: `loadBanner` loads and displays one (onAdLoadedEvent); `hideBanner` and
//   `displayBanner` change only whether it is visible; a banner's impression is paid when it
//   is first visible after its load; `destroyBanner` drops it.
// - Every call is kept (LevelPlaySimulation::Calls), and what the SDK would send to its
//   servers (start, load requests, impressions, clicks, rewards) is appended as JSON lines
//   to "levelplay-events.jsonl" in the persistent-data directory.
//
// Main thread only (the callbacks come from the SDK's per-frame dispatch).

#include <string>

#include "Platform/Sdks/LevelPlay/LevelPlayRecords.h"

namespace LevelPlaySDK {

class IronSource {
 public:
  static IronSource& Agent();

  // ---- Start and settings
  void validateIntegration();
  void setManualLoadRewardedVideo(bool manual);
  void setAdaptersDebug(bool enabled);
  void setMetaData(const std::string& key, const std::string& value);
  void setSegment(const IronSourceSegment& segment);
  void shouldTrackNetworkState(bool track);
  void setUserId(const std::string& userId);
  void setConsent(bool consent);
  void init(const std::string& appKey);
  void launchTestSuite();

  // ---- Rewarded
  void loadRewardedVideo();
  bool isRewardedVideoAvailable();
  void showRewardedVideo();
  void showRewardedVideo(const std::string& placementName);
  bool isRewardedVideoPlacementCapped(const std::string& placementName);

  // ---- Interstitial
  void loadInterstitial();
  bool isInterstitialReady();
  void showInterstitial();
  void showInterstitial(const std::string& placementName);
  bool isInterstitialPlacementCapped(const std::string& placementName);

  // ---- Banner
  void loadBanner(const IronSourceBannerSize& size, IronSourceBannerPosition position);
  void loadBanner(const IronSourceBannerSize& size, IronSourceBannerPosition position, const std::string& placementName);
  void displayBanner();
  void hideBanner();
  void destroyBanner();

 private:
  IronSource() = default;
};

}  // namespace LevelPlaySDK
