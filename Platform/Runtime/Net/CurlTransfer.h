#pragma once
// One HTTP exchange over libcurl, driven by the thread that waits for it (the platform's
// request and response classes use it; nothing else should).
//
// - The exchange runs on the calling thread through a curl multi handle: AwaitResponse runs
//   it until the final response's status and headers are in (interim 1xx answers and the
//   redirects that are followed are skipped), Read runs it until body bytes are there.
//   Between calls nothing is received, so a slow reader holds the server back through TCP.
// - Time-outs are the caller's: the response time-out covers resolving, connecting, sending
//   the request and receiving the headers; the read/write time-out is how long one Read may
//   wait for the next byte. Zero or less means no limit.
// - Abort may be called from any thread; a waiting call wakes at once and fails with
//   RequestCanceled.
// - Failures are WebExceptions with a status of their own (name resolution, connect, TLS
//   trust, time-out, connection closed, ...) and libcurl's own words as the inner exception.
//   Body bytes received before a failure are still read first. Once it failed, every later
//   call fails the same way. libcurl's own out-of-memory results (a header block too large
//   to hold, above all) are such failures too, never std::bad_alloc.
// - Limits: a body larger than `maximumBodyBytes` (as received and, for a decoded reply,
//   as decoded) fails with MessageLengthLimitExceeded; a transfer slower than
//   `lowSpeedBytesPerSecond` over a whole read/write time-out (a server dripping a byte at
//   a time) fails with Timeout, also while the body is read without the time-out.
// - TLS: the peer's certificate chain and host name are always verified against the system's
//   trust store. Only http and https are spoken, also when following redirects.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Runtime/Net/WebHeaderCollection.h"

namespace System::Net::Detail {

struct TransferSettings {
  std::string url;
  std::string method = "GET";
  // Sent as given, after the checks of WebHeaderCollection.
  std::vector<std::pair<std::string, std::string>> headers;
  // The request body; none sends no body.
  std::optional<std::vector<std::uint8_t>> body;
  // Send the body with chunked transfer coding instead of a Content-Length.
  bool chunked = false;
  // Accept gzip and deflate and hand out the decoded bytes.
  bool decompress = false;
  bool followRedirects = true;
  std::int32_t maximumRedirects = 50;
  std::chrono::milliseconds responseTimeout{100000};
  std::chrono::milliseconds readWriteTimeout{300000};
  // Zero or less: no limit.
  std::int64_t maximumBodyBytes = 0;
  // Checked over windows of the read/write time-out (of the response time-out without
  // one); zero or less: no check.
  std::int32_t lowSpeedBytesPerSecond = 0;
};

class CurlTransfer {
 public:
  explicit CurlTransfer(TransferSettings settings);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Runs the exchange until the final response's headers are in.
  void AwaitResponse();
  // Up to buffer.size() body bytes; 0 once the body has ended. `bounded` false waits for
  // bytes without the read/write time-out (the caller watches the transfer itself).
  std::size_t Read(std::span<std::uint8_t> buffer, bool bounded = true);
  // Stops the exchange; any thread, any time.
  void Abort() noexcept;

  // The final response (after AwaitResponse).
  std::int32_t StatusCode() const;
  const std::string& StatusDescription() const;
  const WebHeaderCollection& Headers() const;
  // The URL that answered (after redirects).
  const std::string& ResponseUrl() const;
  // The Content-Length the server announced for the bytes Read hands out; -1 when unknown
  // (no header, or the body is decoded).
  std::int64_t ContentLength() const;

 private:
  struct State;
  template <class Ready>
  void Drive(Ready ready, bool bodyPhase, bool bounded = true);
  void Collect();
  void CompleteFromTransferInfo();
  [[noreturn]] void Fail(std::exception_ptr failure);

  std::unique_ptr<State> state_;
};

}  // namespace System::Net::Detail
