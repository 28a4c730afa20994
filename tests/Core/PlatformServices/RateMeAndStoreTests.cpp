// The review prompt over the simulated review component (answers on the Java thread), and
// the store platforms by name.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

#include "Core/Extras/RateMe/AndroidRateMeService.h"
#include "Core/Extras/StoreVariants/StoreVariants.h"
#include "Platform/Android/Java/PlatformServicesClasses.h"
#include "Platform/Android/Java/RateMe.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaThread.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Tests::PlatformServices {
namespace {

using Android::Java::RateMe;

class RateMeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Android::Java::RegisterPlatformServicesClasses(Android::JavaClassRegistry::Instance());
    RateMe::Reset();
    // With automatic answers off, a request stays open until the test calls FinishOne, which makes
    // the number and the order of answers exact.
    RateMe::SetAutoAnswer(false);
  }
  void TearDown() override {
    // Answers run on the Java thread, so anything still queued there has to finish before the
    // simulated component's state is dropped.
    Android::JavaThread::WaitIdle();
    RateMe::Reset();
  }
};

TEST_F(RateMeTest, OneAnswerRunsEveryWaitingCallbackOnceAndSubscribersSeeEveryAnswer) {
  Velmarin::Testing::LogCapture log;
  Velmarin::RateMe::AndroidRateMeService service;
  // The callbacks write these on the Java thread and the test reads them on its own, hence
  // atomics.
  std::atomic<int> first{0}, second{0}, seen{0};
  std::atomic<bool> onJavaThread{false};
  service.ReviewFlowFinished().Add([&] {
    ++seen;
    onJavaThread = Android::JavaThread::IsJavaThread();
  });
  service.LaunchReviewFlow([&] { ++first; });
  service.LaunchReviewFlow([&] { ++second; });
  // Each launch sends its own request, even while an earlier one is still open.
  EXPECT_EQ(RateMe::RequestCount(), 2u);
  EXPECT_EQ(log.Messages(::Engine::LogType::Log),
            (std::vector<std::string>{"AndroidRateMeService: Launching review flow.",
                                      "AndroidRateMeService: Launching review flow."}));

  // One answer serves both waiting callbacks although two requests are open. The subscriber counts
  // answers, not launches, so it stands at 1.
  ASSERT_TRUE(RateMe::FinishOne());
  ASSERT_TRUE(Android::JavaThread::WaitIdle());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(onJavaThread);

  // The second open request is answered now. No callback is waiting any more, so both counters
  // stay at 1 and only the subscriber goes on to 2.
  ASSERT_TRUE(RateMe::FinishOne());
  ASSERT_TRUE(Android::JavaThread::WaitIdle());
  EXPECT_EQ(first, 1) << "a one-shot callback runs once";
  EXPECT_EQ(second, 1);
  EXPECT_EQ(seen, 2);

  service.LaunchReviewFlow();
  ASSERT_TRUE(RateMe::FinishOne());
  ASSERT_TRUE(Android::JavaThread::WaitIdle());
  EXPECT_EQ(seen, 3);
  // Three launches have had three answers, so no request is left to finish.
  EXPECT_FALSE(RateMe::FinishOne());
}

TEST(StorePlatformTest, NamesMatchInAnyLetterCaseAndOthersGiveUnknown) {
  using StoreVariants::StorePlatform;
  using StoreVariants::StorePlatformExtensions;
  struct Case {
    std::optional<std::string> name;
    StorePlatform expected;
  };
  const Case cases[] = {
      {"ANDROID", StorePlatform::Android},   {"desktopmac", StorePlatform::DesktopMac},
      {"Steam", StorePlatform::Steam},       {"unknown", StorePlatform::Unknown},
      {"ios", StorePlatform::Unknown},       {"", StorePlatform::Unknown},
      {std::nullopt, StorePlatform::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.value_or("<null>"));
    // A new capture for each row, so that an error from the row before cannot be counted again.
    Velmarin::Testing::LogCapture log;
    EXPECT_EQ(StorePlatformExtensions::StorePlatformFromString(c.name), c.expected);
    // Unknown can mean two things. The text "unknown" is itself a platform name and logs nothing,
    // while "ios", an empty text and a missing one also give Unknown but log one error.
    const bool named = c.expected != StorePlatform::Unknown || c.name == std::optional<std::string>("unknown");
    EXPECT_EQ(log.Messages(::Engine::LogType::Error).empty(), named);
    if (!named) {
      // A missing name is reported like an empty one, so the message then ends right after the
      // space.
      EXPECT_EQ(log.Messages(::Engine::LogType::Error),
                std::vector<std::string>{"[StorePlatformExtensions] Could not find platform " + c.name.value_or("")});
    }
  }
}

}  // namespace
}  // namespace Velmarin::Tests::PlatformServices
