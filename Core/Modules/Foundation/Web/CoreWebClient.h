#pragma once
// The SDK's HTTP client for file downloads: the platform's WebClient with one time-out for
// every request it issues, and the status of the last answer.
//
//   auto client = std::make_shared<CoreWebClient>(30000);
//   client->DownloadFileAsync(url, path);
//   ... client->StatusCode();   // 404 after a "Not Found", 400 when no server answered
//
// - `Timeout` (milliseconds, default 60000) is each request's response time-out and its
//   read/write time-out; values below 1 are ignored by the setter and the constructor. The
//   body of an asynchronous download is read without the read/write time-out (as the
//   platform does), so a stall in the middle of a download is the download watchdog's to
//   end (FileDownloadProcessor); a server that sends no headers within `Timeout` ends the
//   download with "The operation has timed out." and no HTTP status (400).
// - `MaximumResponseBytes` (default System::Net::HttpWebRequest::DefaultMaximumResponseBytes,
//   256 MiB; 0 or less: none) is the largest body a download may have: a larger one fails
//   with "The response is larger than the limit of N bytes." and leaves no partial file. A
//   transfer slower than the platform's low-speed limit over a whole `Timeout` fails as
//   timed out, so a server dripping bytes cannot keep the watchdog fed for ever.
// - The last response and the last transport failure are kept (the failure also when it
//   carries no response), so `StatusCode` can tell what the server said.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Net/HttpWebRequest.h"
#include "Platform/Runtime/Net/HttpWebResponse.h"
#include "Platform/Runtime/Net/WebClient.h"

namespace Velmarin::Web {

class CoreWebClient : public System::Net::WebClient {
 public:
  static constexpr std::int32_t DefaultTimeout = 60000;

  CoreWebClient() = default;
  explicit CoreWebClient(std::int32_t timeout);

  std::int32_t Timeout() const { return timeout_.load(std::memory_order_relaxed); }
  void SetTimeout(std::int32_t milliseconds);
  std::int64_t MaximumResponseBytes() const { return maximumResponseBytes_.load(std::memory_order_relaxed); }
  void SetMaximumResponseBytes(std::int64_t bytes);

  // The HTTP status of the last response, else of the response carried by the last
  // failure; 400 when there is neither.
  std::int32_t StatusCode() const;
  // The last response received (null before one).
  std::shared_ptr<System::Net::HttpWebResponse> LastResponse() const;
  // The last transport failure (null before one).
  std::shared_ptr<const System::Exception> LastException() const;

 protected:
  std::shared_ptr<System::Net::HttpWebRequest> GetWebRequest(const System::Net::Uri& address) override;
  std::shared_ptr<System::Net::HttpWebResponse> GetWebResponse(
      const std::shared_ptr<System::Net::HttpWebRequest>& request) override;

 private:
  std::atomic<std::int32_t> timeout_{DefaultTimeout};
  std::atomic<std::int64_t> maximumResponseBytes_{System::Net::HttpWebRequest::DefaultMaximumResponseBytes};
  mutable std::mutex mutex_;
  std::shared_ptr<System::Net::HttpWebResponse> lastResponse_;
  std::shared_ptr<const System::Exception> lastException_;
};

}  // namespace Velmarin::Web
