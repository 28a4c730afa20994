/*
 * Gives web tests a sandboxed application on a temporary directory, together with a thread-safe
 * log of what one download raised. A test attaches a record to a request before starting it, waits
 * for the end of the download, and then reads the events back. Handlers may run on any thread, so
 * the record guards its lists with a mutex and signals completion through a promise. The fixture
 * changes process-wide settings during set-up, which is why its tests cannot share a process in
 * parallel.
 */
#pragma once
// Shared pieces of the web tests: a fixture with an application layout, a local server and
// fast watchdog polls, and a recorder for the events of a download.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/Core/Web/LocalHttpServer.h"
#include "tests/Support/LogCapture.h"
#include "tests/Support/TempDirectory.h"

#include "Core/Modules/Foundation/Application.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Foundation/Web/FileDownloadProcessor.h"
#include "Core/Modules/Foundation/Web/FileDownloadRequest.h"
#include "Platform/Engine/Application.h"

namespace Velmarin::Testing {

using namespace std::chrono_literals;

// Only guards against a hang; never a measure of speed.
inline constexpr auto Guard = 10s;

// What a download raised, in order, and on which threads.
class DownloadRecord {
 public:
  // Each handler captures the shared pointer, so the record lives as long as the request keeps its
  // handlers, even if the test drops its own copy. Events raised before this call are not
  // recorded.
  static std::shared_ptr<DownloadRecord> Attach(Web::FileDownloadRequest& request) {
    auto record = std::make_shared<DownloadRecord>();
    request.DownloadProgressChanged.Add([record] { record->Add("DownloadProgressChanged"); });
    request.DownloadProgressChangedTo.Add([record](float value) {
      std::lock_guard lock(record->mutex_);
      record->progress_.push_back(value);
    });
    request.Succeded.Add([record] { record->Add("Succeded"); });
    request.Failed.Add([record] { record->Add("Failed"); });
    request.Executed.Add([record] {
      record->Add("Executed");
      // A promise throws on a second set_value, so the exchange lets only the first Executed
      // through. The event is added beforehand, so a waiter that wakes up finds it in the list.
      if (!record->executedOnce_.exchange(true)) record->executed_.set_value();
    });
    return record;
  }

  bool WaitExecuted(std::chrono::milliseconds bound = Guard) {
    return done_.wait_for(bound) == std::future_status::ready;
  }
  bool HasExecuted() const { return executedOnce_.load(); }

  int Count(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(events_.begin(), events_.end(), name));
  }
  // The events other than progress, in order.
  std::vector<std::string> Outcome() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> outcome;
    for (const auto& e : events_)
      if (e != "DownloadProgressChanged") outcome.push_back(e);
    return outcome;
  }
  std::vector<float> Progress() const {
    std::lock_guard lock(mutex_);
    return progress_;
  }
  std::vector<std::thread::id> Threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  // Both lists grow under one lock, so Threads()[i] is the thread that raised event i. Progress
  // values are stored without a thread.
  void Add(std::string name) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(name));
    threads_.push_back(std::this_thread::get_id());
  }

  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<float> progress_;
  std::vector<std::thread::id> threads_;
  std::atomic<bool> executedOnce_{false};
  std::promise<void> executed_;
  // Must stay below executed_: members are initialised in declaration order, and the future comes
  // from that promise.
  std::future<void> done_ = executed_.get_future();
};

class WebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::Engine::Application::ClearMainThread();
    ::Engine::Application::UseRootDirectory(temp_.Path());
    Velmarin::Engine::Application::CacheRuntimeValues();
    Utility::ThreadUtility::ResetForTests();
    Web::FileDownloadProcessor::SetWatchdogPollPeriod(10ms);
    Web::FileDownloadRequest::SetDispatchEventsToMainThreadByDefault(false);
    log_.Clear();
  }
  void TearDown() override {
    // The poll period is static and would otherwise stay at 10 ms for later tests in the process.
    Web::FileDownloadProcessor::SetWatchdogPollPeriod(500ms);
    Utility::ThreadUtility::ResetForTests();
  }

  std::filesystem::path Persistent() const { return temp_.Path() / "files"; }

  static void WriteRaw(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  // A missing file gives an empty string, the same as an empty file.
  static std::string ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::vector<std::string> Entries(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(directory)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  bool LogContains(std::string_view text) const {
    for (const auto& message : log_.Messages())
      if (message.find(text) != std::string::npos) return true;
    return false;
  }
  // Waits (bounded) until the client has stopped.
  static bool WaitIdle(const Web::FileDownloadRequest& request) {
    const auto end = std::chrono::steady_clock::now() + Guard;
    while (request.Client()->IsBusy()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

  TempDirectory temp_;
  LogCapture log_;
  // Declared last and therefore destroyed first, while the temporary directory and the log capture
  // still exist.
  LocalHttpServer server_;
};

}  // namespace Velmarin::Testing
