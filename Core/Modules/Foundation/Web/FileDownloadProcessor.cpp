/*
 * Carries one download from the thread-pool queue to its end. The worker starts the client's
 * asynchronous transfer and then only sleeps and counts, while the progress handler sets the
 * shared count back to zero. A transfer that ends by itself is reported by the request's own
 * completion handler; the worker reports a time-out, an early cancellation or an exception it
 * catches. All of these outcomes meet in the request, which accepts only the first.
 */
#include "Core/Modules/Foundation/Web/FileDownloadProcessor.h"

#include <atomic>
#include <thread>

#include "Core/Modules/Foundation/Utility/FileUtility.h"
#include "Core/Modules/Foundation/Web/FileDownloadRequest.h"
#include "Core/Modules/Foundation/Web/FileDownloaderStatusCode.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/ThreadPool.h"

namespace Velmarin::Web {

namespace {

std::atomic<std::int64_t> watchdogPollPeriodMilliseconds{FileDownloadProcessor::WatchdogStepMilliseconds};

bool IsDiskFullCode(std::int32_t hresult) {
  return hresult == Utility::FileUtility::GetHResultFromErrorCode(112) ||
         hresult == Utility::FileUtility::GetHResultFromErrorCode(39);
}

}  // namespace

std::chrono::milliseconds FileDownloadProcessor::WatchdogPollPeriod() {
  return std::chrono::milliseconds(watchdogPollPeriodMilliseconds.load(std::memory_order_relaxed));
}

void FileDownloadProcessor::SetWatchdogPollPeriod(std::chrono::milliseconds period) {
  // A period of zero would turn the poll into a busy loop that uses up the idle limit almost at
  // once.
  if (period.count() < 1) throw System::ArgumentOutOfRangeException("period");
  watchdogPollPeriodMilliseconds.store(period.count(), std::memory_order_relaxed);
}

void FileDownloadProcessor::CreateRequest(const std::shared_ptr<FileDownloadRequest>& request) {
  System::Threading::ThreadPool::QueueUserWorkItem(&FileDownloadProcessor::FileDownloadThreadProcessor, request);
}

void FileDownloadProcessor::FileDownloadThreadProcessor(const std::shared_ptr<System::Object>& data) {
  const auto request = std::dynamic_pointer_cast<FileDownloadRequest>(data);
  if (!request) throw System::ArgumentException("Given data has to be object type of FileDownloadRequest.");
  // A plain reference is enough: the local `request` keeps its client alive, and the pointer is
  // set only during construction.
  CoreWebClient& client = *request->client_;

  // Shared with the handler, which may still run once this worker has returned.
  auto idleCount = std::make_shared<std::atomic<std::int32_t>>(0);
  System::EventToken watchdog = 0;
  try {
    // A cancellation made while the request waited in the queue ends it here, before any transfer
    // starts.
    if (request->CancelRequested()) {
      request->FailRequest("Request has been cancelled.", FileDownloaderStatusCode::WebRequestCanceled);
      return;
    }
    watchdog = client.DownloadProgressChanged.Add(
        [idleCount](const System::Net::DownloadProgressChangedEventArgs&) { idleCount->store(0); });
    client.DownloadFileAsync(request->fileUrl_, request->destinationPath_, request);
    // A cancellation that came while the transfer was being started.
    if (request->CancelRequested()) client.CancelAsync();

    // Integer division: 30000 ms gives a limit of 60, so the loop ends after 61 polls in a row
    // without progress; a time-out below 500 gives 0, which still allows one poll. Limit and
    // period are read once, so later changes do not affect a running download.
    const std::int32_t limit = client.Timeout() / WatchdogStepMilliseconds;
    const auto period = WatchdogPollPeriod();
    while (client.IsBusy() && idleCount->load() <= limit) {
      std::this_thread::sleep_for(period);
      idleCount->fetch_add(1);
    }
    client.DownloadProgressChanged.Remove(watchdog);
    // The loop ends for two reasons, and only a client that is still busy has stalled.
    if (client.IsBusy()) request->CancelDownloadOnTimeout();
  } catch (const System::IOException& failure) {
    client.DownloadProgressChanged.Remove(watchdog);
    // This handler has to stand before the one for System::Exception, which would otherwise take a
    // full disk for a plain save failure.
    if (IsDiskFullCode(failure.HResult())) {
      Log::Error("Can't start download, because disk is full");
      request->FailRequest("There is no space on the disk to download the file", FileDownloaderStatusCode::NoSpaceOnDisk);
    } else {
      request->FailRequest(System::Format("Unhandled IO exception during file download.\n{0} ", failure.ToString()),
                           FileDownloaderStatusCode::FileSaveFailed);
    }
  } catch (const System::Exception& failure) {
    client.DownloadProgressChanged.Remove(watchdog);
    request->FailRequest(System::Format("Unhandled exception during file download.\n{0} ", failure.ToString()),
                         FileDownloaderStatusCode::FileSaveFailed);
  } catch (const std::exception& failure) {
    client.DownloadProgressChanged.Remove(watchdog);
    request->FailRequest(System::Format("Unhandled exception during file download.\n{0} ", failure.what()),
                         FileDownloaderStatusCode::FileSaveFailed);
  }
}

}  // namespace Velmarin::Web
