#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Runtime/Tasks/Delay.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"
#include "Platform/Runtime/Tasks/WithCancellation.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"
#include "Platform/Runtime/Threading/ManualClock.h"
#include "tests/Tasks/TaskTestSupport.h"

namespace {

using namespace std::chrono_literals;
using System::Threading::CancellationToken;
using System::Threading::CancellationTokenSource;
using System::Threading::ManualClock;
using namespace System::Threading::Tasks;

// An owner of a detached coroutine, written as the idiom says: its token is cancelled first
// thing in the destructor, and every wait is bound to it.
class Poller {
 public:
  Poller(TaskCompletionSource<std::string> reply, std::vector<std::string>& journal)
      : reply_(std::move(reply)), journal_(journal) {
    RunAsync(lifetime_.Token()).Forget();
  }
  ~Poller() {
    lifetime_.Cancel();
    journal_.push_back("destroyed");
  }

 private:
  Task<void> RunAsync(CancellationToken token) {
    co_await Delay(5s, token);
    received_ = co_await WithCancellation(reply_.GetTask(), token);  // completes on a worker thread
    journal_.push_back("applied " + received_);
  }

  CancellationTokenSource lifetime_;
  TaskCompletionSource<std::string> reply_;
  std::string received_;
  std::vector<std::string>& journal_;
};

class LifetimeTest : public ::testing::Test {
 protected:
  ManualClock clock;
  Velmarin::Testing::ManualMainContext mainContext;
  Velmarin::Testing::DetachedFailures failures;
  std::vector<std::string> journal;
};

TEST_F(LifetimeTest, OwnerDestroyedDuringABoundWaitEndsItsCoroutineInTheDestructor) {
  TaskCompletionSource<std::string> reply;
  auto poller = std::make_unique<Poller>(reply, journal);
  poller.reset();
  EXPECT_EQ(clock.Realtime().PendingCount(), 0u);
  clock.Advance(10.0);
  reply.SetResult(std::string("late"));
  mainContext.Pump();
  EXPECT_EQ(journal, std::vector<std::string>{"destroyed"});
  EXPECT_TRUE(failures.Texts().empty());
}

// The reply came on a worker just before the owner died: the resumption was already queued.
// The coroutine resumes after the owner is gone and must stop before it assigns the reply
// (the sanitizer reports any use of the dead owner).
TEST_F(LifetimeTest, ResumptionQueuedBeforeTheOwnerDiedStopsAtTheTokenCheck) {
  TaskCompletionSource<std::string> reply;
  auto poller = std::make_unique<Poller>(reply, journal);
  clock.Advance(5.0);
  std::thread worker([reply] { reply.SetResult(std::string("config")); });
  worker.join();
  ASSERT_EQ(mainContext.PendingCount(), 1u);
  poller.reset();
  mainContext.Pump();
  EXPECT_EQ(journal, std::vector<std::string>{"destroyed"});
  EXPECT_TRUE(failures.Texts().empty());
}

TEST_F(LifetimeTest, LivingOwnerGetsItsReply) {
  TaskCompletionSource<std::string> reply;
  auto poller = std::make_unique<Poller>(reply, journal);
  clock.Advance(5.0);
  std::thread worker([reply] { reply.SetResult(std::string("config")); });
  worker.join();
  mainContext.Pump();
  poller.reset();
  EXPECT_EQ(journal, (std::vector<std::string>{"applied config", "destroyed"}));
}

}  // namespace
