// The mediation SDK's one-time start: the call sequence over consent and attribution cases,
// deferred and immediate callbacks, repeated consent events, a failing ad-quality SDK, the
// privacy of the device id, and the impression forwarding.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "Core/Modules/LevelplayAdvertisementsProvider/LevelPlayUtils.h"
#include "Core/Modules/LevelplayUserJourney/LevelPlayUserJourneyService.h"
#include "Platform/Android/Java/AdQualityClasses.h"
#include "Platform/Android/JavaClass.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Sdks/LevelPlay/IronSource.h"
#include "Platform/Sdks/LevelPlay/IronSourceEvents.h"
#include "Platform/Sdks/LevelPlay/LevelPlaySimulation.h"
#include "tests/Core/LevelPlay/LevelPlayTestSupport.h"

namespace Velmarin::Tests::LevelPlay {
namespace {

using Advertisements::LevelPlay::LevelPlayUtils;
using Android::Java::AdQualitySdk;
using Android::Java::FacebookAdSettings;
using Strings = std::vector<std::string>;

// The other node members keep their defaults, which is what the expected Settings calls rely on.
constexpr const char* Node = R"("appKey":"app-key-1","serviceId":"svc000001")";
// Must equal the serviceId in Node: the scripted consent status is looked up under this id.
constexpr const char* ServiceId = "svc000001";

// do_not_sell is the inverse of the consent, while the other two values follow it. The order
// counts, because the tests compare whole call lists.
const Strings GrantedConsent = {R"(setMetaData(do_not_sell,false))", "setMetaData(Moloco_COPPA,true)", "setConsent(true)"};
const Strings DeniedConsent = {"setMetaData(do_not_sell,true)", "setMetaData(Moloco_COPPA,false)", "setConsent(false)"};
// These calls follow from the default node. The test-suite entry is sent when the suite is enabled
// and left out otherwise.
const Strings Settings = {"setAdaptersDebug(true)", "setMetaData(is_test_suite,enable)", "setSegment(istestwithbid)",
                          "shouldTrackNetworkState(true)"};

// A core without consent service: consent counts as not granted at once.
CoreSetup NoConsent() {
  CoreSetup setup;
  setup.consent = false;
  return setup;
}

Strings Join(std::initializer_list<Strings> parts) {
  Strings all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// setup is filled by position in the table below: consent service, attribution service,
// attribution held back, advertisements service, user journey. The two statuses and askedLegal are
// what the scripted consent service answers.
struct StartCase {
  const char* name;
  CoreSetup setup;
  ConsentStatus advertisingIdentifier;
  ConsentStatus serviceStatus;
  bool askedLegal;
  // The SDK's calls inside the first EnsureIronSourceIsInitialized.
  Strings calls;
  // Both flags describe the moment right after the first call, before any time has run.
  bool facebookOptionsSet;
  bool adQualityStarted;
};

std::ostream& operator<<(std::ostream& out, const StartCase& c) { return out << c.name; }

// An unknown advertising identifier stops the consent step; once it is known, even as denied, the
// service's own status decides. If that is unknown too, an asked Legal question counts as a denial
// and an unasked one means waiting. The device id needs granted consent and a running attribution
// service. An attribution service that has not started holds back init but not the consent calls,
// while an absent one holds back nothing. Ad quality needs the user journey and granted consent.
const StartCase StartCases[] = {
    {"GrantedWithAttributionStarted", {true, true, false, true, true}, ConsentStatus::Granted, ConsentStatus::Granted, true,
     Join({{"validateIntegration()"}, GrantedConsent, Settings, {"setUserId(device-42)", "init(app-key-1)"}}), true, true},
    {"DeniedWithAttributionStarted", {true, true, false, true, true}, ConsentStatus::Granted, ConsentStatus::Denied, true,
     Join({{"validateIntegration()"}, DeniedConsent, Settings, {"init(app-key-1)"}}), false, false},
    {"ServiceStatusKnownLegalNotAsked", {true, true, false, true, false}, ConsentStatus::Denied, ConsentStatus::Granted,
     false, Join({{"validateIntegration()"}, GrantedConsent, Settings, {"setUserId(device-42)", "init(app-key-1)"}}), true,
     false},
    {"NoConsentService", {false, true, false, true, false}, ConsentStatus::Unknown, ConsentStatus::Unknown, false,
     Join({{"validateIntegration()"}, DeniedConsent, Settings, {"init(app-key-1)"}}), false, false},
    {"NoAttributionService", {true, false, false, true, false}, ConsentStatus::Granted, ConsentStatus::Granted, true,
     Join({{"validateIntegration()"}, GrantedConsent, Settings, {"init(app-key-1)"}}), true, false},
    {"AdvertisingIdentifierUnknown", {true, true, false, true, false}, ConsentStatus::Unknown, ConsentStatus::Granted, true,
     Join({{"validateIntegration()"}, Settings}), false, false},
    {"ServiceUnknownLegalNotAsked", {true, true, false, true, false}, ConsentStatus::Granted, ConsentStatus::Unknown, false,
     Join({{"validateIntegration()"}, Settings}), false, false},
    {"ServiceUnknownLegalAsked", {true, true, false, true, false}, ConsentStatus::Granted, ConsentStatus::Unknown, true,
     Join({{"validateIntegration()"}, DeniedConsent, Settings, {"init(app-key-1)"}}), false, false},
    {"AttributionNotStarted", {true, true, true, true, false}, ConsentStatus::Granted, ConsentStatus::Granted, true,
     Join({{"validateIntegration()"}, GrantedConsent, Settings}), true, false},
};

class StartSequenceTest : public LevelPlayTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartSequenceTest, FirstCallMakesTheCallsTheFactsAllow) {
  const StartCase& c = GetParam();
  // The script has to be complete before the first start call, which reads these answers at once.
  ConsentScript().advertisingIdentifier = c.advertisingIdentifier;
  ConsentScript().services[ServiceId] = c.serviceStatus;
  ConsentScript().askedLegal = c.askedLegal;
  StartCore(c.setup, Node);
  // Leaves just the calls made by the call under test.
  ClearSdkCalls();
  bool called = false;
  LevelPlayUtils::EnsureIronSourceIsInitialized([&called] { called = true; });
  EXPECT_EQ(SdkCalls(), c.calls);
  EXPECT_EQ(FacebookAdSettings::Calls().size(), c.facebookOptionsSet ? 1u : 0u);
  EXPECT_EQ(AdQualitySdk::IsInitialized(), c.adQualityStarted);
  EXPECT_FALSE(called) << "the callback waits for the SDK's report";
  // Started means that the sequence has begun. This holds even for the cases that are still
  // waiting for consent or attribution and have not reached init.
  EXPECT_TRUE(LevelPlayUtils::InitStarted());
  RunFor(2.0);
  // In the table, init is the last expected call wherever it occurs, so the last entry tells
  // whether the SDK can report its start. Without init the callback must still be waiting after
  // the same time.
  const bool initCalled = !c.calls.empty() && c.calls.back().starts_with("init(");
  EXPECT_EQ(called, initCalled);
  EXPECT_EQ(LevelPlayUtils::IronSourceInitialized(), initCalled);
  EXPECT_EQ(LevelPlaySDK::LevelPlaySimulation::IsInitialized(), initCalled);
}

INSTANTIATE_TEST_SUITE_P(ConsentAndAttribution, StartSequenceTest, ::testing::ValuesIn(StartCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The call carries an empty option list and two zeros. The table's cases with denied consent
// expect no such call at all.
TEST_F(LevelPlayTest, GrantedConsentSetsTheSocialNetworkOptionsToNone) {
  ConsentScript().advertisingIdentifier = ConsentStatus::Granted;
  ConsentScript().services[ServiceId] = ConsentStatus::Granted;
  StartCore({}, Node);
  LevelPlayUtils::EnsureIronSourceIsInitialized({});
  ASSERT_EQ(FacebookAdSettings::Calls().size(), 1u);
  EXPECT_EQ(FacebookAdSettings::Calls()[0], (Android::Java::DataProcessingOptionsCall{{}, 0, 0}));
}

// Ad quality gets its app key, the device id and the activity inside the same call, while the
// mediation SDK has not yet reported its own start.
TEST_F(LevelPlayTest, TheAdQualitySdkStartsWithTheAppKeyAndDeviceIdBeforeInit) {
  ConsentScript().advertisingIdentifier = ConsentStatus::Granted;
  ConsentScript().services[ServiceId] = ConsentStatus::Granted;
  CoreSetup setup;
  setup.userJourney = true;
  StartCore(setup, Node);
  ASSERT_TRUE(Core::IsInitialized());
  LevelPlayUtils::EnsureIronSourceIsInitialized({});
  ASSERT_EQ(AdQualitySdk::Calls().size(), 1u);
  EXPECT_EQ(AdQualitySdk::Calls()[0], (Android::Java::AdQualityCall{"initialize", "app-key-1", "device-42", "android.app.Activity"}));
  EXPECT_FALSE(LevelPlaySDK::LevelPlaySimulation::IsInitialized());
  EXPECT_EQ(SdkCalls().back(), "init(app-key-1)");
}

// ---- Waiting for consent and attribution

TEST_F(LevelPlayTest, LegalAnswerAppliesConsentThenInitializes) {
  // The service's status is left unscripted and Legal has not been asked, so the first call stops
  // and waits for the Legal answer.
  ConsentScript().advertisingIdentifier = ConsentStatus::Granted;
  StartCore({}, Node);
  LevelPlayUtils::EnsureIronSourceIsInitialized({});
  ClearSdkCalls();
  // Another type changes: nothing yet.
  Consent()->ConsentChanged().Invoke(ConsentType::AdvertisingIdentifier);
  EXPECT_EQ(SdkCalls(), Strings{});
  ConsentScript().services[ServiceId] = ConsentStatus::Granted;
  ConsentScript().askedLegal = true;
  Consent()->ConsentChanged().Invoke(ConsentType::Legal);
  // The general settings are not sent again; they already went out with the first call, before the
  // consent was known.
  EXPECT_EQ(SdkCalls(), Join({GrantedConsent, {"setUserId(device-42)", "init(app-key-1)"}}));
}

// A failed request counts as an answer only if the Legal question was asked. The first failure
// therefore changes nothing and must leave the handler in place for the second, which then applies
// the unknown status as a denial.
TEST_F(LevelPlayTest, AskForConsentFailedAfterTheLegalQuestionAppliesConsent) {
  ConsentScript().advertisingIdentifier = ConsentStatus::Granted;
  StartCore({}, Node);
  LevelPlayUtils::EnsureIronSourceIsInitialized({});
  ClearSdkCalls();
  Consent()->AskForConsentFailed().Invoke("no network");
  EXPECT_EQ(SdkCalls(), Strings{}) << "Legal was not asked yet";
  ConsentScript().askedLegal = true;
  Consent()->AskForConsentFailed().Invoke("no network");
  EXPECT_EQ(SdkCalls(), Join({DeniedConsent, {"init(app-key-1)"}}));
}

// The service's status is known from the start, but the unknown advertising identifier comes first
// in the decision. The test shows that an event of the other type does not get round it.
TEST_F(LevelPlayTest, AdvertisingIdentifierChangeRunsTheConsentStep) {
  ConsentScript().services[ServiceId] = ConsentStatus::Denied;
  StartCore({}, Node);
  LevelPlayUtils::EnsureIronSourceIsInitialized({});
  ClearSdkCalls();
  Consent()->ConsentChanged().Invoke(ConsentType::Legal);
  EXPECT_EQ(SdkCalls(), Strings{}) << "only the advertising-identifier change is awaited";
  // A denied identifier is enough to go on, because the step needs a known status and not a
  // granted one.
  ConsentScript().advertisingIdentifier = ConsentStatus::Denied;
  Consent()->ConsentChanged().Invoke(ConsentType::AdvertisingIdentifier);
  EXPECT_EQ(SdkCalls(), Join({DeniedConsent, {"init(app-key-1)"}}));
}

// Consent is known, so its calls are part of the first call and get cleared. What remains for the
// attribution start is the device id, followed by init.
TEST_F(LevelPlayTest, InitWaitsForTheAttributionStart) {
  ConsentScript().advertisingIdentifier = ConsentStatus::Granted;
  ConsentScript().services[ServiceId] = ConsentStatus::Granted;
  CoreSetup setup;
  setup.attributionHeld = true;
  StartCore(setup, Node);
  ASSERT_TRUE(Attribution());
  ASSERT_FALSE(Attribution()->IsInitialized());
  LevelPlayUtils::EnsureIronSourceIsInitialized({});
  EXPECT_FALSE(LevelPlayUtils::AttributionKnown());
  ClearSdkCalls();
  Attribution()->StartAttributionProvider();
  EXPECT_EQ(SdkCalls(), (Strings{"setUserId(device-42)", "init(app-key-1)"}));
  // A second report of the attribution start changes nothing.
  ClearSdkCalls();
  Attribution()->AttributionProviderStarted().Invoke();
  EXPECT_EQ(SdkCalls(), Strings{});
}

// ---- Repeated consent events

TEST_F(LevelPlayTest, RepeatedConsentEventsInitializeOnceAndRunTheCallbackOnce) {
  // With nothing scripted, the start first waits for the advertising identifier and later for
  // Legal.
  StartCore({}, Node);
  int called = 0;
  LevelPlayUtils::EnsureIronSourceIsInitialized([&called] { ++called; });
  // The service's status stays unknown through repeated advertising-identifier events: the
  // Legal handlers are added once (beside the advertising-identifier step).
  ConsentScript().advertisingIdentifier = ConsentStatus::Granted;
  Consent()->ConsentChanged().Invoke(ConsentType::AdvertisingIdentifier);
  Consent()->ConsentChanged().Invoke(ConsentType::AdvertisingIdentifier);
  // One handler for the advertising identifier and one for Legal. A second event that added its
  // handlers again would make this 3.
  EXPECT_EQ(Consent()->ConsentChanged().Count(), 2u);
  EXPECT_EQ(Consent()->AskForConsentFailed().Count(), 1u);
  ConsentScript().services[ServiceId] = ConsentStatus::Granted;
  ConsentScript().askedLegal = true;
  ClearSdkCalls();
  // Three events could each finish the consent step. The first one leads to init, and the others
  // must not repeat it.
  Consent()->ConsentChanged().Invoke(ConsentType::Legal);
  Consent()->ConsentChanged().Invoke(ConsentType::Legal);
  Consent()->AskForConsentFailed().Invoke("again");
  Strings inits;
  for (const auto& call : SdkCalls()) {
    // Only init is counted, because repeated events may send the consent values again.
    if (call.starts_with("init(")) inits.push_back(call);
  }
  EXPECT_EQ(inits, Strings{"init(app-key-1)"});
  RunFor(2.0);
  EXPECT_EQ(called, 1);
  // The handler for the SDK's report is removed once it has run, so a later report could not run
  // the callbacks again.
  EXPECT_EQ(LevelPlaySDK::IronSourceEvents::onSdkInitializationCompletedEvent.Count(), 0u);
}

// The consent step stays attached after the start. A later event sends the new values to the
// running SDK, and the exact list shows that neither the settings nor init are repeated.
TEST_F(LevelPlayTest, ConsentWithdrawnLaterReachesTheSdk) {
  ConsentScript().advertisingIdentifier = ConsentStatus::Granted;
  ConsentScript().services[ServiceId] = ConsentStatus::Granted;
  ConsentScript().askedLegal = true;
  StartCore({}, Node);
  LevelPlayUtils::EnsureIronSourceIsInitialized({});
  RunFor(2.0);
  ClearSdkCalls();
  ConsentScript().services[ServiceId] = ConsentStatus::Denied;
  Consent()->ConsentChanged().Invoke(ConsentType::AdvertisingIdentifier);
  EXPECT_EQ(SdkCalls(), DeniedConsent);
}

// ---- Privacy of the device id

TEST_F(LevelPlayTest, DeviceIdReachesTheSdksOnlyOnceConsentIsGranted) {
  // The user journey is switched on, so the missing ad-quality call below is due to the denied
  // consent and not to an absent service.
  ConsentScript().advertisingIdentifier = ConsentStatus::Granted;
  ConsentScript().services[ServiceId] = ConsentStatus::Denied;
  CoreSetup setup;
  setup.userJourney = true;
  StartCore(setup, Node);
  LevelPlayUtils::EnsureIronSourceIsInitialized({});
  RunFor(2.0);
  EXPECT_EQ(LevelPlaySDK::LevelPlaySimulation::UserId(), "");
  EXPECT_TRUE(AdQualitySdk::Calls().empty());
  // The user grants consent later: the id and the ad-quality start follow.
  ConsentScript().services[ServiceId] = ConsentStatus::Granted;
  // The mediation SDK is already running at this point, so the device id and the ad-quality start
  // have to follow from the consent step alone, without another init.
  Consent()->ConsentChanged().Invoke(ConsentType::AdvertisingIdentifier);
  EXPECT_EQ(LevelPlaySDK::LevelPlaySimulation::UserId(), "device-42");
  ASSERT_EQ(AdQualitySdk::Calls().size(), 1u);
  EXPECT_EQ(AdQualitySdk::Calls()[0].userId, "device-42");
}

// ---- A failing ad-quality SDK

TEST_F(LevelPlayTest, AdQualityJavaExceptionIsLoggedAndMediationStartsAnyway) {
  // Consent is granted and the user journey is on, since the ad-quality start would otherwise not
  // be tried and could not fail.
  ConsentScript().advertisingIdentifier = ConsentStatus::Granted;
  ConsentScript().services[ServiceId] = ConsentStatus::Granted;
  CoreSetup setup;
  setup.userJourney = true;
  StartCore(setup, Node);
  AdQualitySdk::SetFailure("java.lang.IllegalStateException");
  bool called = false;
  LevelPlayUtils::EnsureIronSourceIsInitialized([&called] { called = true; });
  // The Java exception is caught inside the start, so the sequence still runs through to init.
  EXPECT_EQ(SdkCalls().back(), "init(app-key-1)");
  bool logged = false;
  // Both texts must be in the same line: the message names the part that failed, and the Java
  // class names the cause.
  for (const auto& line : Errors()) logged |= line.find("ad-quality user journey failed to start") != std::string::npos &&
                                              line.find("java.lang.IllegalStateException") != std::string::npos;
  EXPECT_TRUE(logged) << ::testing::PrintToString(Errors());
  RunFor(2.0);
  EXPECT_TRUE(called);
}

// The failure in the social network step must not keep the consent from the mediation SDK.
TEST_F(LevelPlayTest, MissingSocialNetworkClassIsLoggedAndConsentStillApplied) {
  ConsentScript().advertisingIdentifier = ConsentStatus::Granted;
  ConsentScript().services[ServiceId] = ConsentStatus::Granted;
  StartCore({}, Node);
  // Registering an empty class under the same name replaces the working one, so the call for the
  // options fails.
  Android::JavaClassRegistry::Instance().Register(Android::JavaClass("com.facebook.ads.AdSettings"));
  LevelPlayUtils::EnsureIronSourceIsInitialized({});
  const Strings calls = SdkCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "setConsent(true)"), calls.end());
  EXPECT_FALSE(Errors().empty());
  // The registry is shared by the whole process, so the working class is put back for later tests.
  Android::Java::FacebookAdSettings::Register(Android::JavaClassRegistry::Instance());
}

// ---- Callbacks

TEST_F(LevelPlayTest, CallbacksDuringTheStartRunInOrderWhenTheSdkReports) {
  // Without a consent service the start runs straight through to init, so the callbacks wait for
  // nothing but the SDK's report.
  StartCore(NoConsent(), Node);
  Strings order;
  LevelPlayUtils::EnsureIronSourceIsInitialized([&order] { order.push_back("first"); });
  LevelPlayUtils::EnsureIronSourceIsInitialized([&order] { order.push_back("second"); });
  // An empty callback is accepted and skipped; calling an empty std::function would throw.
  LevelPlayUtils::EnsureIronSourceIsInitialized({});
  LevelPlayUtils::EnsureIronSourceIsInitialized([&order] { order.push_back("third"); });
  EXPECT_EQ(order, Strings{});
  RunFor(2.0);
  EXPECT_EQ(order, (Strings{"first", "second", "third"}));
  // After the start a callback runs inside the call.
  LevelPlayUtils::EnsureIronSourceIsInitialized([&order] { order.push_back("later"); });
  EXPECT_EQ(order.back(), "later");
  const Strings calls = SdkCalls();
  // Five calls in all, but the start sequence ran once: the later ones joined the running start or
  // found it done.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "validateIntegration()"), 1);
}

// The throwing callback is queued first, so the second one runs only if the exception is caught
// for each callback separately. The start also counts as complete in spite of it.
TEST_F(LevelPlayTest, AThrowingCallbackDoesNotStopTheOthers) {
  StartCore(NoConsent(), Node);
  Strings order;
  LevelPlayUtils::EnsureIronSourceIsInitialized([] { throw System::InvalidOperationException("boom"); });
  LevelPlayUtils::EnsureIronSourceIsInitialized([&order] { order.push_back("second"); });
  RunFor(2.0);
  EXPECT_EQ(order, Strings{"second"});
  EXPECT_TRUE(LevelPlayUtils::IronSourceInitialized());
}

TEST_F(LevelPlayTest, UnbindReturnsToNotStartedAndTheNextCallStartsAgain) {
  StartCore(NoConsent(), Node);
  LevelPlayUtils::EnsureIronSourceIsInitialized({});
  RunFor(2.0);
  ASSERT_TRUE(LevelPlayUtils::IronSourceInitialized());
  // Clears the started state and takes the impression handler off the SDK, as the checks below
  // show.
  LevelPlayUtils::UnbindImpressionReadyEvent();
  // The SDK itself starts once per process: a fresh one stands for a restarted SDK.
  LevelPlaySDK::LevelPlaySimulation::Reset();
  EXPECT_FALSE(LevelPlayUtils::IronSourceInitialized());
  EXPECT_FALSE(LevelPlayUtils::InitStarted());
  EXPECT_EQ(LevelPlaySDK::IronSourceEvents::onImpressionDataReadyEvent.Count(), 0u);
  ClearSdkCalls();
  bool called = false;
  LevelPlayUtils::EnsureIronSourceIsInitialized([&called] { called = true; });
  EXPECT_EQ(SdkCalls().front(), "validateIntegration()");
  RunFor(2.0);
  EXPECT_TRUE(called);
  // Exactly one handler again: had the old one been left in place, each impression would now be
  // forwarded twice.
  EXPECT_EQ(LevelPlaySDK::IronSourceEvents::onImpressionDataReadyEvent.Count(), 1u);
}

// ---- Settings from the node

TEST_F(LevelPlayTest, NodeSettingsReachTheSdk) {
  // By position: no consent service, no attribution service, advertisements on. Consent therefore
  // counts as denied at once, and init follows in the same call.
  StartCore({false, false, false, true, false},
            R"("appKey":"k2","segmentName":"seg","enableTestSuite":false,"enableAdaptersDebug":false,)"
            R"("shouldTrackNetworkState":false,"automaticRewardedLoading":false)");
  LevelPlayUtils::EnsureIronSourceIsInitialized({});
  // Manual loading is the inverse of automaticRewardedLoading and goes out before the other
  // settings; with the default of true the call is absent. Switched-off debug and network tracking
  // are still sent as false, while the test-suite entry is dropped.
  EXPECT_EQ(SdkCalls(), Join({{"validateIntegration()"}, DeniedConsent,
                              {"setManualLoadRewardedVideo(true)", "setAdaptersDebug(false)", "setSegment(seg)",
                               "shouldTrackNetworkState(false)", "init(k2)"}}));
}

// ---- Impressions

TEST_F(LevelPlayTest, ImpressionsReachTheAdvertisementsServiceWithTheirFieldsMapped) {
  // The handler is called directly, so the SDK does not have to start and the fields are fully
  // under the test's control.
  StartCore({}, Node);
  std::vector<std::shared_ptr<Advertisements::IAdImpressionInfo>> received;
  Ads()->AdImpression().Add([&received](std::shared_ptr<Advertisements::IAdImpressionInfo> info) { received.push_back(info); });
  LevelPlaySDK::IronSourceImpressionData data;
  data.placement = "level_end";
  data.revenue = 0.0125;
  data.adNetwork = "network-a";
  data.adUnit = "rewarded_video";
  data.instanceName = "Bidding";
  data.instanceId = "17";
  LevelPlayUtils::ImpressionDataReadyEvent(data);
  // The same record without revenue covers the fallback to 0.
  data.revenue.reset();
  LevelPlayUtils::ImpressionDataReadyEvent(data);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0]->Mediation(), "LevelPlay");
  EXPECT_EQ(received[0]->Placement(), "level_end");
  EXPECT_DOUBLE_EQ(received[0]->Revenue(), 0.0125);
  EXPECT_EQ(received[0]->AdNetwork(), "network-a");
  EXPECT_EQ(received[0]->AdFormat(), "rewarded_video");
  // The ad unit id is taken from the instance name and not from the instance id, which is "17"
  // here; the ad format comes from the SDK's adUnit field.
  EXPECT_EQ(received[0]->AdUnitId(), "Bidding");
  EXPECT_DOUBLE_EQ(received[1]->Revenue(), 0.0) << "a record without revenue counts 0";
}

TEST_F(LevelPlayTest, ImpressionsWithoutServiceOrListenerAreDropped) {
  // The fourth value switches the advertisements service off, so the impression has no receiver.
  // It must be dropped without an error in the log.
  StartCore({true, true, false, false, false}, Node);
  LevelPlaySDK::IronSourceImpressionData data;
  data.revenue = 1.0;
  LevelPlayUtils::ImpressionDataReadyEvent(data);  // no advertisements service
  EXPECT_TRUE(Errors().empty());
}

// The SDK's agent is used without a provider, so the forwarding depends on the start alone. A load
// and a show give one impression, which also shows that the handler is bound once.
TEST_F(LevelPlayTest, PaidImpressionsOfTheSdkAreForwardedOnceAfterTheStart) {
  StartCore(NoConsent(), Node);
  int received = 0;
  Ads()->AdImpression().Add([&received](std::shared_ptr<Advertisements::IAdImpressionInfo>) { ++received; });
  LevelPlayUtils::EnsureIronSourceIsInitialized({});
  // The start has to be reported before the load, and the load has to fill before the show; each
  // wait covers one of these steps.
  RunFor(2.0);
  LevelPlaySDK::IronSource::Agent().loadInterstitial();
  RunFor(2.0);
  LevelPlaySDK::IronSource::Agent().showInterstitial("between_levels");
  RunFor(1.0);
  EXPECT_EQ(received, 1);
}

}  // namespace
}  // namespace Velmarin::Tests::LevelPlay
