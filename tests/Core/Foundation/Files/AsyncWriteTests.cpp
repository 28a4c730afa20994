/*
 * Checks the background write methods of FileUtility end to end against a temporary directory. A
 * test hands the callback from Report() to a write, then blocks in Wait() until that callback has
 * filled the shared promise from whichever thread ran it. The two outcomes are kept apart: a
 * failure while the write starts is thrown to the caller, while a later one arrives as false in
 * the callback.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "tests/Core/Foundation/Files/FilesFixture.h"

#include "Platform/Runtime/ThreadPool.h"

namespace {

using Velmarin::Utility::FileUtility;
using Velmarin::Utility::TargetDirectory;
using namespace std::chrono_literals;

// Only guards against a hang, never measures speed.
constexpr auto Guard = 60s;

struct Completion {
  bool written = false;
  bool onPoolThread = false;
  std::thread::id thread;
};

class AsyncWriteTests : public Velmarin::Testing::FilesFixture {
 protected:
  // A callback that reports how and where the write completed.
  FileUtility::WriteCompleted Report() {
    // Captures the fixture itself, so the callback has to run before the test object is destroyed;
    // Wait() provides that. A promise takes one value, so one Report() callback may fire once per
    // test.
    return [this](bool written) {
      completed_.set_value({written, System::Threading::ThreadPool::IsThreadPoolThread(), std::this_thread::get_id()});
    };
  }
  Completion Wait() {
    // A promise hands out its future once, so call Wait() at most once per test.
    auto future = completed_.get_future();
    EXPECT_EQ(future.wait_for(Guard), std::future_status::ready);
    return future.get();
  }
  std::promise<Completion> completed_;
};

TEST_F(AsyncWriteTests, CompletesOnAPoolThreadWithTheCallback) {
  WriteRaw(Persistent() / "xpromo" / "response.json", "old response");
  ASSERT_TRUE(FileUtility::WriteTextFileAsync("xpromo/response.json", "new response",
                                              TargetDirectory::PersistentDataPath, Report()));
  const Completion done = Wait();
  EXPECT_TRUE(done.written);
  EXPECT_TRUE(done.onPoolThread);
  EXPECT_NE(done.thread, std::this_thread::get_id());
  EXPECT_EQ(ReadRaw(Persistent() / "xpromo" / "response.json"), "new response");
  // The sole entry is the target, so replacing the old response left no helper file beside it.
  EXPECT_EQ(Entries(Persistent() / "xpromo"), std::vector<std::string>{"response.json"});
}

TEST_F(AsyncWriteTests, CreatesMissingDirectoriesBeforeStarting) {
  ASSERT_TRUE(FileUtility::WriteBinaryFileAsync("a/b/c.bin", FileUtility::Bytes{9, 8, 7},
                                                TargetDirectory::Cache, Report()));
  EXPECT_TRUE(Wait().written);
  EXPECT_EQ(ReadRaw(Root() / "cache" / "a" / "b" / "c.bin"), "\x09\x08\x07");
}

TEST_F(AsyncWriteTests, AFullDiskCompletesWithFalseQuietly) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The start succeeds and returns true; the lack of space shows only in the callback's argument.
  ASSERT_TRUE(FileUtility::WriteTextFileAsync("/dev/full", "does not fit", TargetDirectory::Global, Report()));
  EXPECT_FALSE(Wait().written);
  EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(AsyncWriteTests, AFailureWhileStartingReachesTheCaller) {
  // A directory already holds the target name, so the write cannot begin and the callback must
  // stay uncalled.
  std::filesystem::create_directories(Persistent() / "taken");
  bool called = false;
  EXPECT_THROW(FileUtility::WriteTextFileAsync("taken", "x", TargetDirectory::PersistentDataPath,
                                               [&](bool) { called = true; }),
               System::IOException);
  EXPECT_FALSE(called);
}

}  // namespace
