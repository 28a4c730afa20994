// The crash-reporting service over the simulated Java crash-report bridge: collection
// switched by the legal consent, and each operation as one Java call.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseCrashlyticsService.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/Firebase/FirebaseTestSupport.h"

namespace Velmarin::Tests::FirebaseTesting {
namespace {

// Runs the crash-reporting service against a simulated Java bridge and compares the exact calls
// that arrive there. The status stored under this key before StartCore splits the behaviour: a
// decided one is applied once at start and later changes are ignored, while an undecided one makes
// the service listen for legal changes. A changed status does nothing by itself;
// RaiseConsentChanged has to announce it. CrashlyticsCalls keeps all calls since the start, so
// later expectations repeat the earlier entries.
constexpr const char* Collection = "42vRvlulK96R-F";

std::shared_ptr<Firebase::IFirebaseCrashlyticsService> Crashlytics() {
  return Core::GetService<Firebase::IFirebaseCrashlyticsService>();
}

class CrashlyticsTest : public FirebaseTest {};

TEST_F(CrashlyticsTest, DecidedConsentAtStartSwitchesCollectionOnceWithoutListening) {
  ConsentStatuses()[Collection] = ConsentStatus::Granted;
  ASSERT_TRUE(StartCore());
  EXPECT_EQ(CrashlyticsCalls(), std::vector<std::string>{"setCrashlyticsCollectionEnabled(true)"});
  // Only the analytics back end listens.
  EXPECT_EQ(Consent()->ConsentChanged().Count(), 1u);
  ConsentStatuses()[Collection] = ConsentStatus::Denied;
  // The consent is now denied, but collection stays as set at start, because this service added no
  // listener.
  RaiseConsentChanged(ConsentType::Legal);
  EXPECT_EQ(CrashlyticsCalls(), std::vector<std::string>{"setCrashlyticsCollectionEnabled(true)"});
}

TEST_F(CrashlyticsTest, UndecidedConsentWaitsForLegalChangesThatDecide) {
  // Without an entry the status is undecided, so the start leaves collection alone and the service
  // begins to listen.
  ASSERT_TRUE(StartCore());
  EXPECT_EQ(CrashlyticsCalls(), std::vector<std::string>{});

  ConsentStatuses()[Collection] = ConsentStatus::Denied;
  // The status is already Denied here; only the kind of change holds it back, as this one does not
  // cover the legal consent.
  RaiseConsentChanged(ConsentType::AdvertisingIdentifier);
  EXPECT_EQ(CrashlyticsCalls(), std::vector<std::string>{});

  RaiseConsentChanged(ConsentType::Legal);
  EXPECT_EQ(CrashlyticsCalls(), std::vector<std::string>{"setCrashlyticsCollectionEnabled(false)"});

  // A change that leaves the status undecided calls nothing; every later decision applies.
  ConsentStatuses()[Collection] = ConsentStatus::Unknown;
  RaiseConsentChanged(ConsentType::Legal);
  ConsentStatuses()[Collection] = ConsentStatus::Granted;
  // The first decision did not end the listening, so Granted replaces the earlier refusal.
  RaiseConsentChanged(ConsentType::All);
  EXPECT_EQ(CrashlyticsCalls(),
            (std::vector<std::string>{"setCrashlyticsCollectionEnabled(false)", "setCrashlyticsCollectionEnabled(true)"}));
}

TEST_F(CrashlyticsTest, EachOperationIsOneJavaCallWithItsArguments) {
  // Consent is undecided in this test, yet the operations below reach Java: the status governs the
  // collection switch, not the single calls.
  ASSERT_TRUE(StartCore());
  const auto crashlytics = Crashlytics();
  ASSERT_TRUE(crashlytics);
  crashlytics->SetCustomKey("ads", "1.4.0");
  // The value's type is kept: the number, the fraction and the boolean arrive without quotes,
  // unlike the text value above.
  crashlytics->SetCustomKey("level", 12);
  crashlytics->SetCustomKey("ratio", 0.5f);
  crashlytics->SetCustomKey("tester", true);
  crashlytics->LogMessage("level 12 won");
  crashlytics->SetUserId("player-7");
  // Java receives a plain java.lang.Exception, so the original type name is carried in front of
  // the message.
  crashlytics->LogException(System::InvalidOperationException("boom"));
  EXPECT_EQ(CrashlyticsCalls(),
            (std::vector<std::string>{R"(setCustomKey("ads","1.4.0"))", R"(setCustomKey("level",12))",
                                      R"(setCustomKey("ratio",0.5))", R"(setCustomKey("tester",true))",
                                      R"(logMessage("level 12 won"))", R"(setUserId("player-7"))",
                                      R"(logException({"class":"java.lang.Exception","message":"System.InvalidOperationException: boom"}))"}));
}

}  // namespace
}  // namespace Velmarin::Tests::FirebaseTesting
