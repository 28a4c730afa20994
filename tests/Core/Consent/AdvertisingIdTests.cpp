// The advertising-identifier service over the simulated reader: one request shared by
// concurrent callers, the cache and its event, limited tracking and failed reads, the time
// limit of a request, the consent view, and the identifier in the log.

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Core/Extras/AdvertisingId/AdvertisingIdentifierConsentView.h"
#include "Core/Extras/AdvertisingId/AndroidAdvertisingIdService.h"
#include "Platform/Android/Java/GoogleAdvertisingId.h"
#include "Platform/Engine/Player.h"
#include "tests/Core/Consent/ConsentTestSupport.h"

namespace Velmarin::Tests::Consent {
namespace {

using Android::Java::GoogleAdvertisingId;
using AdvertisingId::AdvertisingIdInfo;
using AdvertisingId::IAdvertisingIdService;

class AdvertisingIdTest : public ConsentTest {
 protected:
  // The base set-up has to run first: it resets the simulated reader and lists the modules that
  // Start then brings up. The single row is not automatic, so the start asks nothing and the
  // request counts in the tests begin at zero.
  void SetUp() override {
    ConsentTest::SetUp();
    Start(ConsentNode({{1, "A"}}));
    service = Core::GetService<IAdvertisingIdService>();
    ASSERT_TRUE(service);
    // Both lists grow by one entry per event, so equal indexes describe the same event: which
    // status was reported and whether it was raised on the Java thread.
    service->ConsentStatusChanged().Add([this](ConsentStatus status) {
      statusEvents.push_back(status);
      onJavaThread.push_back(Android::JavaThread::IsJavaThread());
    });
  }
  std::shared_ptr<IAdvertisingIdService> service;
  std::vector<ConsentStatus> statusEvents;
  std::vector<bool> onJavaThread;
};

TEST_F(AdvertisingIdTest, ConcurrentCallersShareOneRequest) {
  // With automatic answers off the first request stays open until AnswerHeld, so the second call
  // is certain to overlap it.
  GoogleAdvertisingId::SetAutoAnswer(false);
  EXPECT_EQ(service->GetCachedConsentStatus(), ConsentStatus::Unknown);
  auto first = service->GetAdvertisingIdInfoAsync();
  auto second = service->GetAdvertisingIdInfoAsync();
  EXPECT_EQ(GoogleAdvertisingId::RequestCount(), 1u);
  EXPECT_EQ(GoogleAdvertisingId::AnswerHeld(), 1u);
  const AdvertisingIdInfo a = Await(first);
  const AdvertisingIdInfo b = Await(second);
  EXPECT_EQ(a.Id(), std::optional<std::string>(GoogleAdvertisingId::DefaultId));
  EXPECT_EQ(b.Id(), a.Id());
  EXPECT_TRUE(a.IsSupported());
  EXPECT_EQ(a.ConsentStatus(), ConsentStatus::Granted);
  EXPECT_EQ(service->GetCachedConsentStatus(), ConsentStatus::Granted);
  EXPECT_EQ(statusEvents, std::vector<ConsentStatus>{ConsentStatus::Granted});
  // The event comes from the Java thread itself, before the dispatcher runs. A handler that needs
  // the main thread has to switch to it on its own.
  EXPECT_EQ(onJavaThread, std::vector<bool>{true});
  // Once answered, the next call asks the reader again.
  GoogleAdvertisingId::SetAutoAnswer(true);
  (void)Await(service->GetAdvertisingIdInfoAsync());
  EXPECT_EQ(GoogleAdvertisingId::RequestCount(), 2u);
}

TEST_F(AdvertisingIdTest, TheCacheChangesAndReportsOnlyWithTheStatus) {
  // The events of a step are the whole history since SetUp, not just what that step added. The
  // steps therefore depend on their order and on sharing one service.
  struct Step {
    GoogleAdvertisingId::Device device;
    ConsentStatus answered;
    std::vector<ConsentStatus> events;
  };
  // The second device changes the identifier but not the status, so the history stays at one
  // entry. The failed read follows a Denied answer and is answered Denied as well, so it adds
  // nothing either, and the last step brings the third entry.
  const Step steps[] = {
      {{false, "id-1", ""}, ConsentStatus::Granted, {ConsentStatus::Granted}},
      {{false, "id-2", ""}, ConsentStatus::Granted, {ConsentStatus::Granted}},
      {{true, "id-3", ""}, ConsentStatus::Denied, {ConsentStatus::Granted, ConsentStatus::Denied}},
      // A failed read tells nothing about the user's choice: never Granted.
      {{false, "", "service unavailable"}, ConsentStatus::Denied, {ConsentStatus::Granted, ConsentStatus::Denied}},
      {{false, "id-4", ""}, ConsentStatus::Granted,
       {ConsentStatus::Granted, ConsentStatus::Denied, ConsentStatus::Granted}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.device.id + step.device.errorMessage);
    GoogleAdvertisingId::SetDevice(step.device);
    const AdvertisingIdInfo info = Await(service->GetAdvertisingIdInfoAsync());
    EXPECT_EQ(info.ConsentStatus(), step.answered);
    EXPECT_EQ(info.ErrorMessage().value_or(""), step.device.errorMessage);
    EXPECT_EQ(service->GetCachedConsentStatus(), step.answered);
    EXPECT_EQ(statusEvents, step.events);
  }
}

TEST_F(AdvertisingIdTest, AnUnansweredRequestEndsAfterItsTimeLimitAndALateAnswerUpdatesTheCache) {
  // Holding the answer leaves the time limit as the one thing that can end the request. The player
  // runs for the limit plus one, so the limit has surely passed.
  GoogleAdvertisingId::SetAutoAnswer(false);
  auto pending = service->GetAdvertisingIdInfoAsync();
  ::Engine::Player::RunFor(static_cast<double>(AdvertisingId::AdvertisingIdService::RequestTimeout.count()) + 1.0);
  Pump();
  ASSERT_TRUE(pending.IsCompleted());
  const AdvertisingIdInfo timedOut = pending.GetResult();
  EXPECT_EQ(timedOut.ConsentStatus(), ConsentStatus::Unknown);
  EXPECT_EQ(timedOut.ErrorMessage(), std::optional<std::string>(AdvertisingId::AdvertisingIdService::TimeoutError));
  // Running out of time teaches nothing about the user's choice, so the cache keeps the value it
  // had.
  EXPECT_EQ(service->GetCachedConsentStatus(), ConsentStatus::Unknown);
  // A new call starts a new request; the late answer of the first only fills the cache.
  auto next = service->GetAdvertisingIdInfoAsync();
  EXPECT_EQ(GoogleAdvertisingId::RequestCount(), 2u);
  // Two answers are released here: the one still owed to the request that timed out and the one
  // for the new request.
  EXPECT_EQ(GoogleAdvertisingId::AnswerHeld(), 2u);
  EXPECT_EQ(Await(next).ConsentStatus(), ConsentStatus::Granted);
  EXPECT_EQ(service->GetCachedConsentStatus(), ConsentStatus::Granted);
}

TEST_F(AdvertisingIdTest, TheConsentViewReportsOneAdvertisingIdentifierConsent) {
  GoogleAdvertisingId::SetDevice({true, "id", ""});
  AdvertisingId::AdvertisingIdentifierConsentView view;
  EXPECT_EQ(view.SupportedConsentTypes(), ConsentType::AdvertisingIdentifier);
  const ConsentViewResult result = Await(view.Show());
  EXPECT_FALSE(result.Error());
  // The device limits tracking, which turns into Denied. The consent carries no service id, unlike
  // legal consents, which name a template.
  EXPECT_EQ(*result.Consents(),
            std::vector<Privacy::Consent>{Privacy::Consent(ConsentType::AdvertisingIdentifier, ConsentStatus::Denied)});
  EXPECT_THROW((void)view.ShowLegalConsentManagement(), System::NotImplementedException);
}

TEST_F(AdvertisingIdTest, TheIdentifierReachesTheLogMasked) {
  GoogleAdvertisingId::SetDevice({false, "38400000-8cf0-11bd-b23e-10b96e40000d", ""});
  (void)Await(service->GetAdvertisingIdInfoAsync());
  // Without this flag the test would also pass if the identifier were not logged at all.
  bool sawMasked = false;
  for (const std::string& line : Infos()) {
    EXPECT_EQ(line.find("38400000-8cf0"), std::string::npos) << line;
    sawMasked = sawMasked || line.find("****000d") != std::string::npos;
  }
  EXPECT_TRUE(sawMasked);
  // Masking keeps the last four characters behind four stars, as in "****000d". A text as short as
  // "abc" is hidden completely, and a missing identifier gives an empty text rather than stars.
  EXPECT_EQ(AdvertisingId::AdvertisingIdService::MaskIdentifier(std::nullopt), "");
  EXPECT_EQ(AdvertisingId::AdvertisingIdService::MaskIdentifier(std::string("abc")), "****");
}

TEST_F(AdvertisingIdTest, AnAnswerAfterTheServiceWentIsDropped) {
  GoogleAdvertisingId::SetAutoAnswer(false);
  auto pending = service->GetAdvertisingIdInfoAsync();
  // The test's own reference has to go as well as the core's, or the service would outlive the
  // reset and could still take the answer.
  service.reset();
  Core::ResetForTests();
  EXPECT_EQ(GoogleAdvertisingId::AnswerHeld(), 1u);
  EXPECT_TRUE(Android::JavaThread::WaitIdle());
  Pump();
  // Only a successful end is ruled out; whether the task stays open or ends in another way is left
  // free.
  EXPECT_FALSE(pending.IsCompletedSuccessfully());
}

}  // namespace
}  // namespace Velmarin::Tests::Consent
