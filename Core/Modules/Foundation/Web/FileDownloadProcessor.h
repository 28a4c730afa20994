#pragma once
// Runs file downloads on thread-pool threads and watches them for inactivity.
//
// The worker keeps its pool thread for the whole download: it starts the client's transfer
// and then polls it. Every progress report resets an idle count; when the count passes
// Timeout / 500 (120 polls for the default 60000 ms) while the client is still busy, the
// transfer is cancelled and the request fails with 2 "Request timed out.". The poll period
// is 500 ms; tests may shorten it (the limit stays Timeout / 500 polls).
//
// Failures of the worker itself (the client refusing to start, a target that cannot be
// opened) end the request: a full disk with 101 "There is no space on the disk to download
// the file" (also logged), any other I/O failure with 100 "Unhandled IO exception during file
// download.\n{0} ", anything else with 100 "Unhandled exception during file download.\n{0} "
// ({0} the failure's full text).

#include <chrono>
#include <cstdint>
#include <memory>

#include "Platform/Runtime/Object.h"

namespace Velmarin::Web {

class FileDownloadRequest;

class FileDownloadProcessor {
 public:
  FileDownloadProcessor() = delete;

  // Milliseconds of inactivity one poll stands for (the divisor of the idle limit).
  static constexpr std::int32_t WatchdogStepMilliseconds = 500;

  // Queues FileDownloadThreadProcessor(request) on the thread pool.
  static void CreateRequest(const std::shared_ptr<FileDownloadRequest>& request);
  // The worker. Data that is not a FileDownloadRequest is an ArgumentException: "Given data has
  // to be object type of FileDownloadRequest.".
  static void FileDownloadThreadProcessor(const std::shared_ptr<System::Object>& data);

  // The time between two polls of the watchdog (default 500 ms).
  static std::chrono::milliseconds WatchdogPollPeriod();
  static void SetWatchdogPollPeriod(std::chrono::milliseconds period);
};

}  // namespace Velmarin::Web
