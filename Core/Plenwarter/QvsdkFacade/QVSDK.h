#pragma once
// The older static, game-facing facade of the SDK: ads over the advertisements layer with a
// persisted no-ads switch, static events mirroring the ad controllers' events, a few
// pass-throughs (attribution, consent) and deprecated operations that only fail. One instance
// lives on the kept scene object "QVSDK" and reports the engine's return from the background.
//
//   Tarnvik::Quorvane::QVSDK::StartQVSDK();
//   QVSDK::VideoSuccessEvent.Add([] { GiveReward(); });
//   QVSDK::ShowRewarded("level_end");
//
// Main thread only. The facade binds to the controllers after each core start and forgets
// them at each core stop.

#include <memory>
#include <string>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/ConsentViewResult.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace Tarnvik::Quorvane {

class QVSDK : public ::Engine::ScriptBehaviour {
 public:
  static constexpr const char* NoAdsKey = "QVSDK_NO_ADS";

  static QVSDK* Instance();
  static void StartQVSDK();

  static void ShowRewarded(const std::string& placement);
  static void ShowInterstitial(const std::string& placement);
  static bool IsRewardedReady(const std::string& placement, bool withCP);
  static bool IsInterstitialReady(const std::string& placement);
  static void ShowBanner();
  static void ShowBanner(const std::string& placement);
  static void HideBanner();
  [[deprecated("Please use Advertisements")]] static void StartCachingInterstitial();
  static void DisableAds(bool pernament);
  static bool NoAds();

  [[deprecated("Method is obsolete, use method from IAttributionService instead of this method.")]] static void
  SetCustomUserId(const std::string& customUserId);
  static bool InitializationComplete();
  static bool HasConversionData();
  static Velmarin::OrderedMap<System::Boxed> ConversionData();
  [[deprecated]] static void SetReviewMode(bool reviewMode);
  [[deprecated("Please use other means such as RegionInfo.CurrentRegion.TwoLetterISORegionName")]] static std::string
  GetDeviceRegion();
  [[deprecated("Method is obsolete, please use Core Contents service")]] static System::Threading::Tasks::Task<
      Velmarin::Privacy::ConsentViewResult>
  ShowConsent();
  [[deprecated("Method is obsolete")]] static void TrackNoRewardedVideo(const std::string& placement);
  [[deprecated("Please use other means of obtainig Id such as Appliction Medatada")]] static std::string GetAppId();
  [[deprecated("Configuration from QVSDK is no longer supported. Use Core.Config instead.")]] static std::string
  GetParameter(const std::string& key);
  [[deprecated("Configuration from QVSDK is no longer supported. Use Core.Config instead.")]] static std::string
  GetLocalParameter(const std::string& key);
  [[deprecated("Please use Advertisements")]] static bool IsRewardedShowed();
  [[deprecated("Please use Advertisements")]] static void ShowMoreGames();

  static inline System::Event<> InitializationStartEvent;
  static inline System::Event<> FbInitComplete;
  static inline System::Event<> VideoDisplayEvent;
  static inline System::Event<> VideoClickEvent;
  static inline System::Event<> VideoSuccessEvent;
  static inline System::Event<> VideoCancelEvent;
  static inline System::Event<> VideoFailEvent;
  static inline System::Event<> InterstitialDisplayEvent;
  static inline System::Event<> InterstitialClickEvent;
  static inline System::Event<> InterstitialFailEvent;
  static inline System::Event<> InterstitialCloseEvent;
  static inline System::Event<> BannerDisplayEvent;
  static inline System::Event<> BackFromBackgroundEvent;
  // Declared for older callers; never raised.
  static inline System::Event<const Velmarin::OrderedMap<System::Boxed>&> ReceivedConversionData;

  // Back to a process without a facade (tests): no instance, ads on, nothing bound or kept.
  static void ResetForTests();

 protected:
  void OnApplicationPause(bool paused) override;

 private:
  bool isPaused_ = false;
};

}  // namespace Tarnvik::Quorvane
