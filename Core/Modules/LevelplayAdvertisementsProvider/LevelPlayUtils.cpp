/*
 * Runs the start of the mediation SDK as a small state machine over one process-wide State. Two
 * answers, consent and attribution, arrive in either order, at once or through service events, and
 * whichever comes second triggers InitializeSdk. The SDK's completion event then releases the
 * waiting callbacks and begins forwarding impressions to the advertisements service. Event
 * handlers are free functions, static methods or captureless lambdas that reach everything through
 * S(), and UnbindImpressionReadyEvent takes the machine back to its beginning.
 */
#include "Core/Modules/LevelplayAdvertisementsProvider/LevelPlayUtils.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Core/Modules/LevelplayAdvertisementsProvider/Config/LevelPlayConfigNode.h"
#include "Core/Modules/LevelplayUserJourney/LevelPlayUserJourneyService.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AdImpressionInfo.h"
#include "Core/Modules/ServicesFacade/Interfaces/Attribution/IAttributionService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Privacy/IConsentService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/AndroidJavaObject.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Sdks/LevelPlay/IronSource.h"
#include "Platform/Sdks/LevelPlay/IronSourceEvents.h"

namespace Velmarin::Advertisements::LevelPlay {

namespace {

using Privacy::ConsentStatus;
using Privacy::ConsentType;
using Privacy::IConsentService;
using Attribution::IAttributionService;

// Everything the start remembers between events. A token of 0 means there is no subscription,
// which is what the checks before adding or removing a handler rely on.
struct State {
  bool ironSourceInitialized = false;
  bool consentKnown = false;
  bool attributionKnown = false;
  bool initStarted = false;
  // Filled only between the first call and the SDK's completion event; before and after that span
  // callbacks take other paths.
  std::vector<std::function<void()>> deferredOnInitialized;

  // The running start.
  std::function<void()> onInitialized;
  std::shared_ptr<LevelPlayConfigNode> configNode;
  std::string appKey;
  // Services are held weakly so that this process-wide state does not keep them alive; each
  // handler locks the pointer and does nothing with a service that has gone.
  std::weak_ptr<IConsentService> consentService;
  std::weak_ptr<IAttributionService> attributionService;
  bool hadAttributionService = false;

  // What the start passed on.
  bool consentGranted = false;
  // Set when init is about to be called, whereas ironSourceInitialized waits for the SDK's
  // completion event. Between the two, a repeated consent answer must not call init again.
  bool sdkInitRequested = false;
  bool userJourneyStarted = false;
  // The last id given to the SDK; empty means none was passed in this start.
  std::optional<std::string> userIdPassed;

  // Subscriptions (each made at most once per start).
  System::EventToken adIdStepToken = 0;
  System::EventToken legalChangedToken = 0;
  System::EventToken askFailedToken = 0;
  System::EventToken followToken = 0;
  System::EventToken attributionStartedToken = 0;
  System::EventToken completionToken = 0;
  System::EventToken impressionToken = 0;
};

State& S() {
  static State state;
  return state;
}

// Meant for use inside a catch block, where there is a current exception to read; one that cannot
// be expressed as a System::Exception gives the fallback text.
std::string CurrentMessage() {
  const auto exception = System::Exception::FromCurrent();
  return exception ? exception->Message() : std::string("unknown exception");
}

LevelPlaySDK::IronSource& Sdk() { return LevelPlaySDK::IronSource::Agent(); }

// Never returns null: without a configuration or without the node it gives a default-constructed
// one, so the start can dereference configNode unchecked.
std::shared_ptr<LevelPlayConfigNode> ReadConfigNode() {
  std::shared_ptr<LevelPlayConfigNode> node;
  if (const auto& config = Core::Config()) node = config->GetConfigNode<LevelPlayConfigNode>(LevelPlayConfigNode::ConfigKey);
  return node ? node : std::make_shared<LevelPlayConfigNode>();
}

// Removes the handlers of a running start, including the SDK completion handler. Tokens are zeroed
// even when a service has already gone, since a leftover token would stop the next start from
// subscribing.
void RemoveConsentSubscriptions() {
  State& s = S();
  if (const auto consent = s.consentService.lock()) {
    if (s.adIdStepToken) consent->ConsentChanged().Remove(s.adIdStepToken);
    if (s.legalChangedToken) consent->ConsentChanged().Remove(s.legalChangedToken);
    if (s.askFailedToken) consent->AskForConsentFailed().Remove(s.askFailedToken);
    if (s.followToken) consent->ConsentChanged().Remove(s.followToken);
  }
  s.adIdStepToken = s.legalChangedToken = s.askFailedToken = s.followToken = 0;
  if (const auto attribution = s.attributionService.lock()) {
    if (s.attributionStartedToken) attribution->AttributionProviderStarted().Remove(s.attributionStartedToken);
  }
  s.attributionStartedToken = 0;
  if (s.completionToken) LevelPlaySDK::IronSourceEvents::onSdkInitializationCompletedEvent.Remove(s.completionToken);
  s.completionToken = 0;
}

void OnSdkInitializationCompleted();

// The user id and the ad-quality journey reach outside SDKs only while consent is granted.
void PassUserData() {
  State& s = S();
  // This is called after a consent answer, after the attribution answer and from InitializeSdk.
  // Calls that come too early return here, and a later one passes what is still outstanding.
  if (!s.consentKnown || !s.consentGranted || !s.attributionKnown) return;
  if (const auto attribution = s.attributionService.lock()) {
    const std::string id = attribution->UniqueDeviceId();
    // Consent can be applied several times, so the id is sent again only when it differs from the
    // last one.
    if (!s.userIdPassed || *s.userIdPassed != id) {
      Sdk().setUserId(id);
      s.userIdPassed = id;
    }
  }
  // The journey waits until init has been requested. If consent is granted before that, the id may
  // already have gone out while the journey starts on the later call from InitializeSdk.
  if (!s.sdkInitRequested || s.userJourneyStarted) return;
  // Set before the attempt, so a journey that throws or has no service is not tried again in this
  // start.
  s.userJourneyStarted = true;
  if (const auto journey = Core::GetService<UserJourney::LevelPlayUserJourneyService>()) {
    try {
      journey->StartUserJourney(s.appKey);
    } catch (...) {
      Log::ErrorFormat("[LevelPlay] The ad-quality user journey failed to start: {0}. Mediation goes on without it.",
                       CurrentMessage());
    }
  }
}

// Reached from ApplyConsent or AttributionStep, whichever completes the pair; the flag makes a
// second arrival harmless.
void InitializeSdk() {
  State& s = S();
  if (s.sdkInitRequested) return;
  // Must be set before PassUserData, which starts the user journey only once this flag is true.
  s.sdkInitRequested = true;
  // Subscribed before init so that a completion raised early is not missed.
  s.completionToken = LevelPlaySDK::IronSourceEvents::onSdkInitializationCompletedEvent.Add(&OnSdkInitializationCompleted);
  PassUserData();
  Sdk().init(s.appKey);
}

void ApplyConsent(bool granted);

// Once consent was applied, a later change of the stored status of the mediation's service
// id reaches the SDK (a withdrawn consent as well as a late grant).
void FollowConsentChanges() {
  State& s = S();
  const auto consent = s.consentService.lock();
  // ApplyConsent comes here each time it runs, and the token check keeps it to one subscription.
  if (!consent || s.followToken) return;
  s.followToken = consent->ConsentChanged().Add([](ConsentType) {
    State& state = S();
    const auto service = state.consentService.lock();
    if (!service || !state.consentKnown) return;
    const ConsentStatus status = service->GetConsentStatus(state.configNode->serviceId);
    // Unknown is no answer, so the last applied consent stays in force instead of being treated as
    // withdrawn.
    if (status == ConsentStatus::Unknown) return;
    // Only a flip is passed on. With consentGranted true, a stored Granted does nothing, while
    // another known status calls ApplyConsent(false).
    if ((status == ConsentStatus::Granted) != state.consentGranted) ApplyConsent(status == ConsentStatus::Granted);
  });
}

// Records the answer, hands it to the SDK and then moves the start forward. The metadata and
// setConsent come before InitializeSdk, so the SDK knows the answer when init runs. It may run
// again later: the new answer reaches the SDK, but init is not repeated.
void ApplyConsent(bool granted) {
  State& s = S();
  s.consentKnown = true;
  s.consentGranted = granted;
  if (granted) {
    LevelPlayUtils::SetFacebookCcpa();
    Sdk().setMetaData("do_not_sell", "false");
    Sdk().setMetaData("Moloco_COPPA", "true");
  } else {
    Sdk().setMetaData("do_not_sell", "true");
    Sdk().setMetaData("Moloco_COPPA", "false");
  }
  Sdk().setConsent(granted);
  FollowConsentChanges();
  PassUserData();
  // If attribution was known first, the start continues here; if consent came first, this is
  // skipped and AttributionStep continues it.
  if (s.attributionKnown && !s.ironSourceInitialized) InitializeSdk();
}

// Unknown counts as not granted here, so a caller always gets a definite answer to apply.
bool ServiceConsentGranted(const IConsentService& consent) {
  return consent.GetConsentStatus(S().configNode->serviceId) == ConsentStatus::Granted;
}

// Used both as a direct call from the start and as a ConsentChanged handler, hence the filter on
// the type.
void AdvertisingIdentifierStep(ConsentType type) {
  if (type != ConsentType::AdvertisingIdentifier) return;
  State& s = S();
  const auto consent = s.consentService.lock();
  if (!consent) return;
  const ConsentStatus status = consent->GetConsentStatus(s.configNode->serviceId);
  // A known status is applied as it stands. If it is Unknown but Legal was already asked, the
  // comparison below gives false and the start goes on without consent.
  if (status != ConsentStatus::Unknown || consent->DidAskForConsent(ConsentType::Legal)) {
    ApplyConsent(status == ConsentStatus::Granted);
    return;
  }
  // The Legal answer decides; the two handlers are added once per start.
  if (!s.legalChangedToken) {
    s.legalChangedToken = consent->ConsentChanged().Add([](ConsentType changed) {
      if (changed != ConsentType::Legal) return;
      if (const auto service = S().consentService.lock()) ApplyConsent(ServiceConsentGranted(*service));
    });
  }
  if (!s.askFailedToken) {
    s.askFailedToken = consent->AskForConsentFailed().Add([](const std::string&) {
      const auto service = S().consentService.lock();
      // A failure reported before the Legal question was asked decides nothing, and the start
      // keeps waiting.
      if (service && service->DidAskForConsent(ConsentType::Legal)) ApplyConsent(ServiceConsentGranted(*service));
    });
  }
}

// Marks attribution as known, whether called directly or by the service's event. It first drops
// its own subscription, so the event drives it once per start.
void AttributionStep() {
  State& s = S();
  if (s.attributionStartedToken) {
    if (const auto attribution = s.attributionService.lock()) {
      attribution->AttributionProviderStarted().Remove(s.attributionStartedToken);
    }
    s.attributionStartedToken = 0;
  }
  s.attributionKnown = true;
  PassUserData();
  if (s.consentKnown && !s.ironSourceInitialized) InitializeSdk();
}

void RunGuarded(const std::function<void()>& callback) {
  if (!callback) return;
  try {
    callback();
  } catch (...) {
    Log::ErrorFormat("[LevelPlay] A callback waiting for the mediation start failed: {0}", CurrentMessage());
  }
}

// Finishes the start. It unsubscribes itself first, and the ironSourceInitialized check ignores a
// repeated completion.
void OnSdkInitializationCompleted() {
  State& s = S();
  if (s.completionToken) LevelPlaySDK::IronSourceEvents::onSdkInitializationCompletedEvent.Remove(s.completionToken);
  s.completionToken = 0;
  if (s.ironSourceInitialized) return;
  // Set before the callbacks run, so one that calls EnsureIronSourceIsInitialized again has its
  // new callback run at once instead of queued.
  s.ironSourceInitialized = true;
  // The callbacks are moved into locals because one of them may call back into this class and
  // change the stored list while the loop walks it.
  std::function<void()> first = std::move(s.onInitialized);
  s.onInitialized = nullptr;
  std::vector<std::function<void()>> deferred = std::move(s.deferredOnInitialized);
  s.deferredOnInitialized.clear();
  RunGuarded(first);
  for (const auto& callback : deferred) RunGuarded(callback);
  auto& impressions = LevelPlaySDK::IronSourceEvents::onImpressionDataReadyEvent;
  // Any earlier subscription is dropped first, so an impression is not forwarded twice.
  if (S().impressionToken) impressions.Remove(S().impressionToken);
  S().impressionToken = impressions.Add(&LevelPlayUtils::ImpressionDataReadyEvent);
}

}  // namespace

void LevelPlayUtils::EnsureIronSourceIsInitialized(std::function<void()> onInitialized) {
  State& s = S();
  if (s.ironSourceInitialized) {
    // Runs unguarded, unlike the queued callbacks: an exception here reaches the caller.
    if (onInitialized) onInitialized();
    return;
  }
  if (s.initStarted) {
    if (onInitialized) s.deferredOnInitialized.push_back(std::move(onInitialized));
    return;
  }
  s.initStarted = true;
  // Kept apart from the deferred list so that the first caller's callback runs before the others.
  s.onInitialized = std::move(onInitialized);
  Sdk().validateIntegration();
  // Must come before the consent step, whose handlers read serviceId from this node.
  s.configNode = ReadConfigNode();
  s.appKey = s.configNode->appKey;

  // Consent.
  const auto consent = Core::GetService<IConsentService>();
  s.consentService = consent;
  // Without a consent service the SDK still starts, but with consent refused and no user id or
  // journey passed on.
  if (!consent) {
    ApplyConsent(false);
  } else {
    const std::vector<Privacy::Consent> records = consent->GetConsents(ConsentType::AdvertisingIdentifier);
    // Only the first record is looked at; an empty list or an Unknown status means waiting for the
    // next change.
    if (!records.empty() && records.front().Status() != ConsentStatus::Unknown) {
      AdvertisingIdentifierStep(ConsentType::AdvertisingIdentifier);
    } else if (!s.adIdStepToken) {
      s.adIdStepToken = consent->ConsentChanged().Add(&AdvertisingIdentifierStep);
    }
  }

  // The SDK's settings.
  const LevelPlayConfigNode& node = *s.configNode;
  if (!node.automaticRewardedLoading) Sdk().setManualLoadRewardedVideo(true);
  Sdk().setAdaptersDebug(node.enableAdaptersDebug);
  if (node.enableTestSuite) Sdk().setMetaData("is_test_suite", "enable");
  LevelPlaySDK::IronSourceSegment segment;
  segment.segmentName = node.segmentName;
  Sdk().setSegment(segment);
  Sdk().shouldTrackNetworkState(node.shouldTrackNetworkState);

  // Attribution.
  const auto attribution = Core::GetService<IAttributionService>();
  s.attributionService = attribution;
  // With consent already known, this direct call goes all the way to init before
  // EnsureIronSourceIsInitialized returns.
  if (!attribution || attribution->IsInitialized()) {
    AttributionStep();
  } else if (!s.attributionStartedToken) {
    s.attributionStartedToken = attribution->AttributionProviderStarted().Add(&AttributionStep);
  }
}

void LevelPlayUtils::ImpressionDataReadyEvent(const LevelPlaySDK::IronSourceImpressionData& impressionData) {
  auto info = std::make_shared<AdImpressionInfo>(std::string(MediationName), impressionData.placement,
                                                 impressionData.revenue.value_or(0.0), impressionData.adNetwork,
                                                 impressionData.adUnit, impressionData.instanceName);
  const auto ads = Core::GetService<IAdvertisementsService>();
  if (!ads || !ads->AdImpression().HasHandlers()) return;
  ads->AdImpression().Invoke(std::shared_ptr<IAdImpressionInfo>(std::move(info)));
}

// Handlers are removed first, while their tokens are still known, then the flags are cleared. The
// old consentGranted may stay, because it is read only after consentKnown is true again. Callbacks
// still waiting are dropped without being run.
void LevelPlayUtils::UnbindImpressionReadyEvent() {
  State& s = S();
  if (s.impressionToken) LevelPlaySDK::IronSourceEvents::onImpressionDataReadyEvent.Remove(s.impressionToken);
  s.impressionToken = 0;
  RemoveConsentSubscriptions();
  s.ironSourceInitialized = false;
  s.initStarted = false;
  s.consentKnown = false;
  s.attributionKnown = false;
  s.sdkInitRequested = false;
  s.userJourneyStarted = false;
  s.userIdPassed.reset();
  s.onInitialized = nullptr;
  s.deferredOnInitialized.clear();
}

// Calls the Java method with an empty String array and two zeros. The array is built through
// reflection so that it has the Java type String[]. A failure is caught here, so ApplyConsent
// still goes on to set the metadata and the consent.
void LevelPlayUtils::SetFacebookCcpa() {
  try {
    Android::AndroidJavaClass classClass("java.lang.Class");
    Android::AndroidJavaObject stringClass = classClass.CallStatic<Android::AndroidJavaObject>("forName", "java.lang.String");
    Android::AndroidJavaClass arrayClass("java.lang.reflect.Array");
    Android::AndroidJavaObject options = arrayClass.CallStatic<Android::AndroidJavaObject>("newInstance", stringClass, 0);
    Android::AndroidJavaClass adSettings("com.facebook.ads.AdSettings");
    adSettings.CallStatic("setDataProcessingOptions", options, 0, 0);
    adSettings.Dispose();
    options.Dispose();
    arrayClass.Dispose();
    stringClass.Dispose();
    classClass.Dispose();
  } catch (...) {
    Log::ErrorFormat("[LevelPlay] The social network's data-processing options could not be set: {0}", CurrentMessage());
  }
}

bool LevelPlayUtils::IronSourceInitialized() { return S().ironSourceInitialized; }
bool LevelPlayUtils::ConsentKnown() { return S().consentKnown; }
bool LevelPlayUtils::AttributionKnown() { return S().attributionKnown; }
bool LevelPlayUtils::InitStarted() { return S().initStarted; }

void LevelPlayUtils::ResetForTests() {
  // Comes before the state is replaced, since a fresh State would lose the tokens needed to remove
  // the handlers.
  UnbindImpressionReadyEvent();
  State& s = S();
  s = State();
}

}  // namespace Velmarin::Advertisements::LevelPlay
