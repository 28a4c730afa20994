/*
 * Checks that ThreadPool runs queued work on its own threads, passes state along, refuses empty
 * work, grows when items block and outlives an escaped exception. Work reports back through
 * promises, and the tests wait on the futures with a time limit, so an item that never runs
 * becomes a failure and not a hang.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Runtime/ThreadPool.h"

namespace {

using System::Threading::ThreadPool;
using namespace std::chrono_literals;

// Generous bound: only guards against a hang, never measures speed.
constexpr auto Guard = 60s;

// Derives from System::Object so that it can travel as the state pointer and be cast back in the
// callback.
struct Payload : System::Object {
  explicit Payload(std::string text) : text(std::move(text)) {}
  std::string text;
};

TEST(ThreadPool, RunsWorkOnPoolThreadsWithItsState) {
  EXPECT_FALSE(ThreadPool::IsThreadPoolThread());
  std::promise<bool> onPool;
  ASSERT_TRUE(ThreadPool::QueueUserWorkItem([&] { onPool.set_value(ThreadPool::IsThreadPoolThread()); }));
  auto result = onPool.get_future();
  ASSERT_EQ(result.wait_for(Guard), std::future_status::ready);
  EXPECT_TRUE(result.get());

  std::promise<std::string> received;
  ASSERT_TRUE(ThreadPool::QueueUserWorkItem(
      [&](const std::shared_ptr<System::Object>& state) {
        received.set_value(std::dynamic_pointer_cast<Payload>(state)->text);
      },
      std::make_shared<Payload>("download 1")));
  auto text = received.get_future();
  ASSERT_EQ(text.wait_for(Guard), std::future_status::ready);
  EXPECT_EQ(text.get(), "download 1");
}

TEST(ThreadPool, RefusesEmptyWork) {
  EXPECT_FALSE(ThreadPool::QueueUserWorkItem(ThreadPool::WorkItem{}));
  EXPECT_FALSE(ThreadPool::QueueUserWorkItem(ThreadPool::WaitCallback{}, nullptr));
}

// Items that block until all of them run at once (downloads keep their thread) must not
// wait for each other's threads: the pool grows.
TEST(ThreadPool, BlockingItemsDoNotStarveLaterOnes) {
  constexpr int count = 12;
  // Each item waits here until all 12 have arrived. A pool limited to 8 threads would block 8
  // items, never start the other 4 and run into the time limit.
  auto together = std::make_shared<std::latch>(count);
  auto done = std::make_shared<std::atomic<int>>(0);
  auto allDone = std::make_shared<std::promise<void>>();
  for (int i = 0; i < count; ++i) {
    ThreadPool::QueueUserWorkItem([together, done, allDone] {
      together->arrive_and_wait();
      // fetch_add returns the old value, so only the last item sees 11 + 1 == 12. The promise may
      // be set only once.
      if (done->fetch_add(1) + 1 == count) allDone->set_value();
    });
  }
  ASSERT_EQ(allDone->get_future().wait_for(Guard), std::future_status::ready);
  EXPECT_GE(ThreadPool::ThreadCount(), static_cast<std::size_t>(count));
}

TEST(ThreadPool, EscapedExceptionIsReportedAndThePoolGoesOn) {
  std::promise<std::string> reported;
  const auto token = ThreadPool::UnhandledException().Add(
      [&](const System::Exception& failure) { reported.set_value(failure.ToString()); });
  ThreadPool::QueueUserWorkItem([] { throw System::InvalidOperationException("write failed"); });
  auto text = reported.get_future();
  ASSERT_EQ(text.wait_for(Guard), std::future_status::ready);
  EXPECT_EQ(text.get(), "System.InvalidOperationException: write failed");
  // The handler refers to the local promise, so it must be gone before the test returns.
  ThreadPool::UnhandledException().Remove(token);

  std::promise<void> later;
  ThreadPool::QueueUserWorkItem([&] { later.set_value(); });
  // Shows that the pool still runs new work after the exception.
  EXPECT_EQ(later.get_future().wait_for(Guard), std::future_status::ready);
}

}  // namespace
