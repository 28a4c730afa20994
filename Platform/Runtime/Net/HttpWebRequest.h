#pragma once
// An HTTP request (the runtime's `HttpWebRequest`) over libcurl.
//
//   auto request = std::make_shared<System::Net::HttpWebRequest>("https://example.com/api");
//   request->SetMethod("POST");
//   request->SetContentType("application/json");
//   request->WriteRequestBody(bytes);
//   auto response = request->GetResponse();   // blocks this thread; WebException on failure
//
// - GetResponse runs the whole exchange on the calling thread (a thread-pool thread in the
//   SDK) until the headers are in; the body is then read through the response.
// - `Timeout` (milliseconds, default 100000) limits the wait for the response, from the start
//   of GetResponse until its headers are in; `ReadWriteTimeout` (default 300000) limits each
//   wait for body bytes. -1 means no limit.
// - Any status outside 200-299 is a WebException with ProtocolError that carries the
//   response ("The remote server returned an error: (404) Not Found."), as the runtime does.
// - Headers with a property of their own (Accept, Connection, Content-Length, Content-Type,
//   Date, Expect, Host, If-Modified-Since, Keep-Alive, Referer, Transfer-Encoding, User-Agent)
//   are set through it; `Headers()` refuses them. Names and values are checked (no CR, LF or
//   other control characters).
// - A body (WriteRequestBody) is sent with POST or any other method but GET and HEAD, which
//   refuse one. A non-empty `TransferEncoding` sends it chunked.
// - Abort may be called from any thread, also before GetResponse: the request then fails
//   with RequestCanceled.
// - Limits: a response body larger than `MaximumResponseBytes` (default 256 MiB, as received
//   and, when decompressed, as decoded; 0 or less: none) fails with
//   MessageLengthLimitExceeded; a transfer slower than `LowSpeedLimit` bytes per second
//   (default 100; 0: none) over a whole `ReadWriteTimeout` fails with Timeout, so a server
//   dripping a byte at a time cannot hold a request for ever.
// - Redirects are followed (up to `MaximumAutomaticRedirections`) over http and https only;
//   TLS certificates and host names are always verified.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Platform/Runtime/Net/DecompressionMethods.h"
#include "Platform/Runtime/Net/HttpWebResponse.h"
#include "Platform/Runtime/Net/Uri.h"
#include "Platform/Runtime/Net/WebHeaderCollection.h"

namespace System::Net {

namespace Detail {
class CurlTransfer;
}

class HttpWebRequest {
 public:
  using DateTime = std::chrono::system_clock::time_point;
  static constexpr std::int32_t InfiniteTimeout = -1;
  static constexpr std::int64_t DefaultMaximumResponseBytes = std::int64_t{256} << 20;
  static constexpr std::int32_t DefaultLowSpeedLimit = 100;

  // An absolute http or https URL: a UriFormatException for text that is none, a
  // NotSupportedException ("The URI prefix is not recognized.") for another scheme.
  explicit HttpWebRequest(std::string_view url);
  ~HttpWebRequest();
  HttpWebRequest(const HttpWebRequest&) = delete;
  HttpWebRequest& operator=(const HttpWebRequest&) = delete;

  const Uri& RequestUri() const { return uri_; }

  const std::string& Method() const { return method_; }
  // An HTTP token ("GET", "POST", "PUT" ...); an ArgumentException otherwise.
  void SetMethod(std::string method);

  const std::string& Accept() const { return accept_; }
  void SetAccept(std::string value);
  const std::string& Connection() const { return connection_; }
  void SetConnection(std::string value);
  // -1 when not set; a body must then have exactly this length.
  std::int64_t ContentLength() const { return contentLength_; }
  void SetContentLength(std::int64_t value);
  const std::string& ContentType() const { return contentType_; }
  void SetContentType(std::string value);
  const std::optional<DateTime>& Date() const { return date_; }
  void SetDate(std::optional<DateTime> value) { date_ = value; }
  const std::string& Expect() const { return expect_; }
  void SetExpect(std::string value);
  const std::string& Host() const { return host_; }
  void SetHost(std::string value);
  const std::optional<DateTime>& IfModifiedSince() const { return ifModifiedSince_; }
  void SetIfModifiedSince(std::optional<DateTime> value) { ifModifiedSince_ = value; }
  // False sends "Connection: close".
  bool KeepAlive() const { return keepAlive_; }
  void SetKeepAlive(bool value) { keepAlive_ = value; }
  const std::string& Referer() const { return referer_; }
  void SetReferer(std::string value);
  const std::string& TransferEncoding() const { return transferEncoding_; }
  void SetTransferEncoding(std::string value);
  const std::string& UserAgent() const { return userAgent_; }
  void SetUserAgent(std::string value);

  std::int32_t Timeout() const { return timeout_; }
  void SetTimeout(std::int32_t milliseconds);
  std::int32_t ReadWriteTimeout() const { return readWriteTimeout_; }
  void SetReadWriteTimeout(std::int32_t milliseconds);
  DecompressionMethods AutomaticDecompression() const { return decompression_; }
  void SetAutomaticDecompression(DecompressionMethods value) { decompression_ = value; }
  std::int64_t MaximumResponseBytes() const { return maximumResponseBytes_; }
  void SetMaximumResponseBytes(std::int64_t bytes) { maximumResponseBytes_ = bytes; }
  std::int32_t LowSpeedLimit() const { return lowSpeedLimit_; }
  void SetLowSpeedLimit(std::int32_t bytesPerSecond) { lowSpeedLimit_ = bytesPerSecond; }
  bool AllowAutoRedirect() const { return allowAutoRedirect_; }
  void SetAllowAutoRedirect(bool value) { allowAutoRedirect_ = value; }
  std::int32_t MaximumAutomaticRedirections() const { return maximumRedirections_; }
  void SetMaximumAutomaticRedirections(std::int32_t value);

  // The plain headers (Authorization and any other without a property of its own).
  WebHeaderCollection& Headers() { return headers_; }
  const WebHeaderCollection& Headers() const { return headers_; }

  // Appends bytes to the request body (the runtime's request stream).
  void WriteRequestBody(std::span<const std::uint8_t> bytes);

  // Sends the request and waits for the response's headers (see above). A second call
  // returns the same response.
  std::shared_ptr<HttpWebResponse> GetResponse();
  // Stops the request; any thread, any time.
  void Abort();
  // Whether a response was received.
  bool HaveResponse() const;

 private:
  Uri uri_;
  std::string method_ = "GET";
  std::string accept_;
  std::string connection_;
  std::int64_t contentLength_ = -1;
  std::string contentType_;
  std::optional<DateTime> date_;
  std::string expect_;
  std::string host_;
  std::optional<DateTime> ifModifiedSince_;
  bool keepAlive_ = true;
  std::string referer_;
  std::string transferEncoding_;
  std::string userAgent_;
  std::int32_t timeout_ = 100000;
  std::int32_t readWriteTimeout_ = 300000;
  DecompressionMethods decompression_ = DecompressionMethods::None;
  std::int64_t maximumResponseBytes_ = DefaultMaximumResponseBytes;
  std::int32_t lowSpeedLimit_ = DefaultLowSpeedLimit;
  bool allowAutoRedirect_ = true;
  std::int32_t maximumRedirections_ = 50;
  WebHeaderCollection headers_ = WebHeaderCollection::ForRequest();
  std::optional<std::vector<std::uint8_t>> body_;

  mutable std::mutex mutex_;
  bool aborted_ = false;
  std::shared_ptr<Detail::CurlTransfer> transfer_;
  std::shared_ptr<HttpWebResponse> response_;
};

}  // namespace System::Net
