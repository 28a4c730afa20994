// The analytics service over the simulated Java analytics wrapper: the consent gating of
// collection and events, the ad-personalisation property, parameter bundles, once-only
// events, the app instance id and a program without a back end.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseService.h"
#include "Core/Plenwarter/FirebaseSdk/FirebaseService.h"
#include "Core/Plenwarter/FirebaseSdk/FirebaseWrapper.h"
#include "Platform/Android/JavaThread.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Runtime/Format.h"
#include "tests/Core/Firebase/FirebaseTestSupport.h"

namespace Velmarin::Tests::FirebaseTesting {
namespace {

// Follows consent statuses through the analytics service to the calls that arrive at the simulated
// Java wrapper. A test fills ConsentStatuses, starts the core, then logs events or raises a
// consent change, and compares AnalyticsCalls, a list that keeps growing in call order. Statuses
// have to be set before StartCore, because the start already acts on them; a later edit takes
// effect only after RaiseConsentChanged. The status under this key decides on collection and
// events, the one under Personalisation only on a user property.
constexpr const char* Collection = "42vRvlulK96R-F";
constexpr const char* Personalisation = "GqhZxB-iiydzEk";
// RefusedFor puts the status name in place of {0}, so tests can match the whole warning line.
constexpr const char* Refused = "Firebase Consent Status is '{0}'. Won't log Firebase events.";

// The service is looked up on each call instead of being held, because one test stops and restarts
// the core between two uses.
std::shared_ptr<Firebase::IFirebaseService> Analytics() { return Core::GetService<Firebase::IFirebaseService>(); }

std::string RefusedFor(const char* status) { return System::Format(Refused, std::string(status)); }

// Gives these tests a suite name of their own and serves as the base of the two parameterised
// fixtures, which differ in their parameter type.
class AnalyticsTest : public FirebaseTest {};

// ---- Collection consent: what the start sets and whether events go out

struct GatingCase {
  // Used twice: as the suffix of the generated test name, so only letters, digits and underscores
  // fit, and as the status text expected in the refusal warning.
  const char* name;
  ConsentStatus status;
  // The calls expected from the start alone, before any event is logged.
  std::vector<std::string> setUp;
  bool sent;
};

class AnalyticsGatingTest : public AnalyticsTest, public ::testing::WithParamInterface<GatingCase> {};

TEST_P(AnalyticsGatingTest, CollectionConsentSwitchesCollectionAndGatesEvents) {
  const GatingCase& c = GetParam();
  ConsentStatuses()[Collection] = c.status;
  ASSERT_TRUE(StartCore());
  EXPECT_EQ(AnalyticsCalls(), c.setUp);

  Analytics()->LogEvent("level_start");
  // The recorded list still holds the calls made at start, so the expectation begins with them and
  // gains the event only if it may be sent.
  std::vector<std::string> expected = c.setUp;
  if (c.sent) expected.push_back(R"(logEvent("level_start"))");
  EXPECT_EQ(AnalyticsCalls(), expected);
  const auto warnings = Warnings();
  const bool warned = std::find(warnings.begin(), warnings.end(), RefusedFor(c.name)) != warnings.end();
  // An event is either sent or refused with a warning; one that vanished silently or was sent with
  // a warning would fail.
  EXPECT_EQ(warned, !c.sent);
}

// Unknown differs from Denied: both refuse events, but an undecided status leaves the Java setting
// untouched, while Denied and Unavailable switch it off.
INSTANTIATE_TEST_SUITE_P(Statuses, AnalyticsGatingTest,
                         ::testing::Values(GatingCase{"Unknown", ConsentStatus::Unknown, {}, false},
                                           GatingCase{"Granted", ConsentStatus::Granted, {"setConsent(true)"}, true},
                                           GatingCase{"Denied", ConsentStatus::Denied, {"setConsent(false)"}, false},
                                           GatingCase{"Unavailable", ConsentStatus::Unavailable, {"setConsent(false)"}, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- The ad-personalisation property

struct PersonalisationCase {
  const char* name;
  ConsentStatus status;
  std::vector<std::string> calls;
  // When empty, no info line is looked for, and an unexpected one would not fail the test.
  std::string info;
  // Works as a flag: only whether it is empty matters, and the text actually searched for stands
  // in the test body.
  std::string warning;
};

class AnalyticsPersonalisationTest : public AnalyticsTest, public ::testing::WithParamInterface<PersonalisationCase> {};

TEST_P(AnalyticsPersonalisationTest, PersonalisationConsentSetsTheUserProperty) {
  const PersonalisationCase& c = GetParam();
  // Collection consent is left unset here, so no setConsent call mixes with the property calls
  // being compared.
  ConsentStatuses()[Personalisation] = c.status;
  ASSERT_TRUE(StartCore());
  EXPECT_EQ(AnalyticsCalls(), c.calls);
  const auto infos = Infos();
  if (!c.info.empty()) {
    EXPECT_NE(std::find(infos.begin(), infos.end(), c.info), infos.end());
  }
  // The warning is checked in both directions: it has to be there for Unavailable and absent for
  // the other three statuses.
  const auto warnings = Warnings();
  EXPECT_EQ(std::find(warnings.begin(), warnings.end(), "Google Analytics for Firebase consent status is unavailable.") !=
                warnings.end(),
            !c.warning.empty());
}

// Unavailable sets no property at all and only warns, whereas for collection the same status
// counts as a refusal and switches it off.
INSTANTIATE_TEST_SUITE_P(
    Statuses, AnalyticsPersonalisationTest,
    ::testing::Values(PersonalisationCase{"Unknown", ConsentStatus::Unknown, {}, "", ""},
                      PersonalisationCase{"Granted", ConsentStatus::Granted, {R"(setUserProperty("allow_personalized_ads","true"))"},
                                          "Google Analytics for Firebase consent status granted.", ""},
                      PersonalisationCase{"Denied", ConsentStatus::Denied, {R"(setUserProperty("allow_personalized_ads","false"))"},
                                          "Google Analytics for Firebase consent status denied.", ""},
                      PersonalisationCase{"Unavailable", ConsentStatus::Unavailable, {}, "", "warning"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AnalyticsTest, ConsentIsAppliedOnlyOnceTheCoreHasStartedAndAgainOnLegalChanges) {
  ConsentStatuses()[Collection] = ConsentStatus::Granted;
  // The remote-config handler starts the back end before any service exists.
  Firebase::FirebaseWrapper::Firebase()->Initialize();
  // The back end is running by now, yet the granted status has not been passed on; that waits for
  // the start of the core.
  EXPECT_EQ(AnalyticsCalls(), std::vector<std::string>{});
  ASSERT_TRUE(StartCore());
  EXPECT_EQ(AnalyticsCalls(), std::vector<std::string>{"setConsent(true)"});

  // A change of the advertising-identifier consent alone touches neither setting.
  ConsentStatuses()[Collection] = ConsentStatus::Denied;
  // Both statuses are changed before the unrelated signal, so that applying either of them by
  // mistake would add a call.
  ConsentStatuses()[Personalisation] = ConsentStatus::Denied;
  RaiseConsentChanged(ConsentType::AdvertisingIdentifier);
  EXPECT_EQ(AnalyticsCalls(), std::vector<std::string>{"setConsent(true)"});

  // All includes the legal consent, so both settings are applied again, collection first and the
  // user property after it.
  RaiseConsentChanged(ConsentType::All);
  EXPECT_EQ(AnalyticsCalls(), (std::vector<std::string>{"setConsent(true)", "setConsent(false)",
                                                         R"(setUserProperty("allow_personalized_ads","false"))"}));
}

// ---- Parameters

TEST_F(AnalyticsTest, ParametersBecomeABundleByValueTypeAndUnsupportedOnesAreLeftOut) {
  ConsentStatuses()[Collection] = ConsentStatus::Granted;
  ASSERT_TRUE(StartCore());
  // The map keeps the order of adding, which the expected bundle text relies on.
  OrderedMap<System::Boxed> parameters;
  parameters.Add("keyA", System::Boxed(1.0f));
  parameters.Add("keyB", System::Boxed(std::string("val2")));
  parameters.Add("keyC", System::Boxed(15));
  // An empty box is a supported value: its key stays in the bundle as null instead of being
  // dropped.
  parameters.Add("keyD", System::Boxed());
  parameters.Add("keyE", System::Boxed(static_cast<std::int64_t>(7)));
  parameters.Add("keyF", System::Boxed(2.5));
  parameters.Add("keyG", System::Boxed(true));
  // Unsigned, short and character values have no place in the bundle. Only the entry is left out;
  // the event itself and its other parameters still go out.
  parameters.Add("unsigned", System::Boxed(3u));
  parameters.Add("short", System::Boxed(static_cast<short>(4)));
  parameters.Add("char", System::Boxed(u'c'));
  Analytics()->LogEvent("testEvent", parameters);
  const auto calls = AnalyticsCalls();
  ASSERT_FALSE(calls.empty());
  // Numbers keep their kind: the float 1.0f is written as 1.0, while the integers 15 and 7 have no
  // decimal point.
  EXPECT_EQ(calls.back(),
            R"(logEvent("testEvent",{"keyA":1.0,"keyB":"val2","keyC":15,"keyD":null,"keyE":7,"keyF":2.5,"keyG":true}))");
}

TEST_F(AnalyticsTest, SentEventsAreRecordedAsJsonLinesInThePersistentData) {
  ConsentStatuses()[Collection] = ConsentStatus::Granted;
  ASSERT_TRUE(StartCore());
  Analytics()->LogEvent("level_start");
  Analytics()->SetUserPropertyString("campaign", "spring");
  // The simulation also writes its calls to a file, one JSON object per line, including the
  // consent call made at start, so three lines are expected for two calls in the test.
  std::ifstream in(std::filesystem::path(::Engine::Application::PersistentDataPath()) /
                   Android::Java::FirebaseSimulation::AnalyticsFileName);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"call":"setConsent","args":[true]})",
                                             R"({"call":"logEvent","args":["level_start"]})",
                                             R"({"call":"setUserProperty","args":["campaign","spring"]})"}));
}

// ---- Once-only events

TEST_F(AnalyticsTest, OnceOnlyEventRefusedByConsentIsKeptUntilConsentAllowsIt) {
  // No status is set, so it counts as Unknown and the event is refused.
  ASSERT_TRUE(StartCore());
  Analytics()->LogEventOnce("no_tablet");
  EXPECT_EQ(AnalyticsCalls(), std::vector<std::string>{});
  // The mark is written only after sending. Set at the refusal, it would block the event for good
  // on this installation.
  EXPECT_EQ(::Engine::PlayerPrefs::GetInt("event_no_tablet_tracked", 0), 0) << "marked as sent while nothing was sent";
  const auto warnings = Warnings();
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), RefusedFor("Unknown")), warnings.end());

  ConsentStatuses()[Collection] = ConsentStatus::Granted;
  RaiseConsentChanged(ConsentType::Legal);
  // Order matters: collection is switched on before the waiting event is sent.
  EXPECT_EQ(AnalyticsCalls(), (std::vector<std::string>{"setConsent(true)", R"(logEvent("no_tablet"))"}));
  EXPECT_EQ(::Engine::PlayerPrefs::GetInt("event_no_tablet_tracked", 0), 1);

  // Sent once: a later request and a later consent change send nothing and log nothing.
  const std::size_t warningsBefore = Warnings().size();
  Analytics()->LogEventOnce("no_tablet");
  RaiseConsentChanged(ConsentType::Legal);
  // The second legal change repeats setConsent(true) but not the event, because it no longer waits
  // and is marked as sent.
  EXPECT_EQ(AnalyticsCalls(), (std::vector<std::string>{"setConsent(true)", R"(logEvent("no_tablet"))", "setConsent(true)"}));
  EXPECT_EQ(Warnings().size(), warningsBefore);
}

TEST_F(AnalyticsTest, OnceOnlyEventIsSentOncePerInstallation) {
  ConsentStatuses()[Collection] = ConsentStatus::Granted;
  ::Engine::PlayerPrefs::SetInt("event_earlier_tracked", 1);
  ASSERT_TRUE(StartCore());
  Analytics()->LogEventOnce("first_win");
  Analytics()->LogEventOnce("first_win");
  // Its mark, "event_" + "earlier" + "_tracked", was stored as 1 before the start, as if an
  // earlier run had sent it, so nothing goes out now.
  Analytics()->LogEventOnce("earlier");
  EXPECT_EQ(AnalyticsCalls(), (std::vector<std::string>{"setConsent(true)", R"(logEvent("first_win"))"}));
}

// ---- App instance id and the missing back end

TEST_F(AnalyticsTest, AppInstanceIdIsEmptyUntilTheJavaSideAnswers) {
  auto settings = Android::Java::FirebaseSimulation::GetSettings();
  settings.answerAppInstanceId = false;
  // The settings are a copy, so the change has to be handed back, and before the core starts.
  Android::Java::FirebaseSimulation::SetSettings(settings);
  ASSERT_TRUE(StartCore());
  // Waiting for the Java thread shows that the id is empty for lack of an answer, not because the
  // check came too early.
  Android::JavaThread::WaitIdle();
  EXPECT_EQ(Analytics()->AppInstanceId(), "");

  // The core is stopped and started again, so the second half meets a fresh start with the Java
  // side now answering.
  Core::Deinitialize();
  settings.answerAppInstanceId = true;
  Android::Java::FirebaseSimulation::SetSettings(settings);
  ASSERT_TRUE(StartCore());
  Android::JavaThread::WaitIdle();
  EXPECT_EQ(Analytics()->AppInstanceId(), "sim-app-instance-0001");
}

// Registers the back-end interface and the service, but no class that implements the interface, so
// the service finds nothing to work with.
void RegisterServiceWithoutBackend(System::TypeRegistrar& r) {
  r.Interface<Firebase::IFirebase>("Velmarin.Firebase.IFirebase");
  r.Class<Firebase::FirebaseService>("Velmarin.Firebase.FirebaseService").Base<CoreService>().Implements<Firebase::IFirebaseService>();
}

TEST_F(AnalyticsTest, WithoutABackendTheServiceCannotStartAndTheCoreFails) {
  // The consent double is still registered, so the missing back end is what makes the start fail.
  UseModules({{"Velmarin.Firebase", &RegisterServiceWithoutBackend}, {"Velmarin.Tests.Firebase", &RegisterConsentDouble}});
  EXPECT_FALSE(StartCore());
  const auto errors = Errors();
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                          [](const std::string& line) { return line.find("No Firebase implementation found.") != std::string::npos; }))
      << ::testing::PrintToString(errors);
}

}  // namespace
}  // namespace Velmarin::Tests::FirebaseTesting
