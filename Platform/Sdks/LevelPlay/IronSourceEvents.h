#pragma once
// The callbacks of the simulated mediation SDK. Each is a multicast event whose handlers are
// added and removed one by one (`Add(object, &Type::Member)` / `Remove(object, &Type::Member)`
// or by token, see System::Event).
//
// The SDK raises them from its own per-frame dispatch (a hidden, kept-alive object
// "IronSourceEvents" whose Update delivers what is due), so handlers run on the main thread,
// never inside the call that caused them.

#include "Platform/Runtime/Event.h"
#include "Platform/Sdks/LevelPlay/LevelPlayRecords.h"

namespace LevelPlaySDK {

class IronSourceEvents {
 public:
  IronSourceEvents() = delete;
  // `init` completed.
  static inline System::Event<> onSdkInitializationCompletedEvent;
  // A paid impression (opened fullscreen ad, displayed banner).
  static inline System::Event<IronSourceImpressionData> onImpressionDataReadyEvent;
};

class IronSourceRewardedVideoEvents {
 public:
  IronSourceRewardedVideoEvents() = delete;
  // A manual load filled.
  static inline System::Event<LevelPlayAdInfo> onAdReadyEvent;
  // A manual load did not fill.
  static inline System::Event<IronSourceError> onAdLoadFailedEvent;
  // Automatic loading: an ad became available / is no longer available.
  static inline System::Event<LevelPlayAdInfo> onAdAvailableEvent;
  static inline System::Event<> onAdUnavailableEvent;
  static inline System::Event<LevelPlayAdInfo> onAdOpenedEvent;
  static inline System::Event<IronSourcePlacement, LevelPlayAdInfo> onAdRewardedEvent;
  static inline System::Event<IronSourceError, LevelPlayAdInfo> onAdShowFailedEvent;
  static inline System::Event<IronSourcePlacement, LevelPlayAdInfo> onAdClickedEvent;
  static inline System::Event<LevelPlayAdInfo> onAdClosedEvent;
};

class IronSourceInterstitialEvents {
 public:
  IronSourceInterstitialEvents() = delete;
  static inline System::Event<LevelPlayAdInfo> onAdReadyEvent;
  static inline System::Event<IronSourceError> onAdLoadFailedEvent;
  static inline System::Event<LevelPlayAdInfo> onAdOpenedEvent;
  static inline System::Event<LevelPlayAdInfo> onAdShowSucceededEvent;
  static inline System::Event<IronSourceError, LevelPlayAdInfo> onAdShowFailedEvent;
  static inline System::Event<LevelPlayAdInfo> onAdClickedEvent;
  static inline System::Event<LevelPlayAdInfo> onAdClosedEvent;
};

class IronSourceBannerEvents {
 public:
  IronSourceBannerEvents() = delete;
  static inline System::Event<LevelPlayAdInfo> onAdLoadedEvent;
  static inline System::Event<IronSourceError> onAdLoadFailedEvent;
  static inline System::Event<LevelPlayAdInfo> onAdClickedEvent;
  static inline System::Event<LevelPlayAdInfo> onAdScreenPresentedEvent;
  static inline System::Event<LevelPlayAdInfo> onAdScreenDismissedEvent;
  static inline System::Event<LevelPlayAdInfo> onAdLeftApplicationEvent;
};

}  // namespace LevelPlaySDK
