#pragma once
// The one-time start of the mediation SDK (LevelPlay) and the forwarding of its paid
// impressions to the advertisements service.
//
//   LevelPlayUtils::EnsureIronSourceIsInitialized([this] { PrepareInternal(placement); });
//
// The first call starts the SDK; calls while the start is under way are kept and run, in
// call order after the first caller's, when the SDK reports its start; later calls run their
// callback at once, inside the call. A start never times out.
//
// The start:
// 1. `validateIntegration`; reads "LevelPlayConfigNode" (its `appKey`).
// 2. Consent (IConsentService through Core::GetService): without a consent service consent
//    counts as not granted at once. Otherwise, once the advertising-identifier consent is
//    known (the first record of GetConsents(AdvertisingIdentifier), else the next
//    AdvertisingIdentifier ConsentChanged), the consent is the stored status of the
//    configured `serviceId` when known or when consent for Legal was asked; else the next
//    Legal ConsentChanged, or an AskForConsentFailed after the Legal question was asked,
//    decides. Applying consent: granted → the social network's data-processing options set
//    to none, "do_not_sell" "false", "Moloco_COPPA" "true"; not granted → "do_not_sell"
//    "true", "Moloco_COPPA" "false"; then `setConsent(granted)`. Later qualifying consent
//    events apply the consent again (the SDK always holds the latest answer).
// 3. The settings: `setManualLoadRewardedVideo(true)` without `automaticRewardedLoading`,
//    `setAdaptersDebug`, the test suite's metadata ("is_test_suite" "enable") when
//    `enableTestSuite`, `setSegment(segmentName)`, `shouldTrackNetworkState`.
// 4. Attribution (IAttributionService): counts as known at once without a service or when
//    the service is started, else at its `AttributionProviderStarted`.
// 5. Once consent and attribution are both known: the attribution device id goes to the SDK
//    (`setUserId`) and the ad-quality user journey starts (LevelPlayUserJourneyService,
//    Core::GetService by class) only while consent is granted (a later grant passes them
//    on then); then `init(appKey)`, once per start. An ad-quality failure (a Java
//    exception) is logged and the mediation SDK starts without it.
// 6. The SDK's `onSdkInitializationCompletedEvent` (once per start): the holder counts as
//    started, the callbacks run (each guarded: one that throws is logged and the others
//    still run), and `ImpressionDataReadyEvent` is subscribed to the SDK's impression event
//    exactly once.
//
// Impressions (`ImpressionDataReadyEvent`): an AdImpressionInfo ("LevelPlay", placement,
// revenue or 0, network, ad unit, instance name) goes to IAdvertisementsService.AdImpression
// when it has listeners; otherwise the impression is dropped.
//
// The state lives for the whole process; `UnbindImpressionReadyEvent` returns it to "not
// started" so that the next call starts again. Main thread (the SDK raises its events from
// its per-frame dispatch).

#include <functional>
#include <string>
#include <string_view>

#include "Platform/Sdks/LevelPlay/LevelPlayRecords.h"

namespace Velmarin::Advertisements::LevelPlay {

class LevelPlayUtils {
 public:
  static constexpr std::string_view MediationName = "LevelPlay";

  LevelPlayUtils() = delete;

  static void EnsureIronSourceIsInitialized(std::function<void()> onInitialized);
  static void ImpressionDataReadyEvent(const LevelPlaySDK::IronSourceImpressionData& impressionData);
  // Removes the impression handler and forgets the start (the next call starts again).
  static void UnbindImpressionReadyEvent();
  // The social network's ad data-processing options set to none (over the Java bridge); a
  // Java failure is logged.
  static void SetFacebookCcpa();

  // What the holder knows.
  static bool IronSourceInitialized();
  static bool ConsentKnown();
  static bool AttributionKnown();
  static bool InitStarted();

  // Everything forgotten and every subscription removed (tests).
  static void ResetForTests();
};

}  // namespace Velmarin::Advertisements::LevelPlay
