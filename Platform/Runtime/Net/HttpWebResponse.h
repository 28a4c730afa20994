#pragma once
// The answer to an HttpWebRequest: status, headers and the body as a stream.
//
// Status and headers are fixed when the response is made and may be read from any thread;
// the body is read by one thread at a time (Read and ReadToEnd take turns) and runs the
// exchange on that thread, with the request's read/write time-out.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Platform/Runtime/Net/WebHeaderCollection.h"

namespace System::Net {

namespace Detail {
class CurlTransfer;
}

class HttpWebResponse {
 public:
  HttpWebResponse(std::shared_ptr<Detail::CurlTransfer> transfer, std::string method);
  ~HttpWebResponse();
  HttpWebResponse(const HttpWebResponse&) = delete;
  HttpWebResponse& operator=(const HttpWebResponse&) = delete;

  // The HTTP status ("(int)StatusCode" in C#).
  std::int32_t StatusCode() const { return statusCode_; }
  const std::string& StatusDescription() const { return statusDescription_; }
  const WebHeaderCollection& Headers() const { return headers_; }
  std::optional<std::string> GetResponseHeader(std::string_view name) const { return headers_.Get(name); }
  // The Content-Type header, or empty.
  std::string ContentType() const { return headers_.Get("Content-Type").value_or(std::string()); }
  // The body's length as announced; -1 when unknown.
  std::int64_t ContentLength() const { return contentLength_; }
  // The URL that answered (after redirects).
  const std::string& ResponseUri() const { return responseUri_; }
  const std::string& Method() const { return method_; }

  // Up to buffer.size() bytes of the body; 0 at its end. A failure while receiving is a
  // WebException (time-out, connection closed ...).
  std::size_t Read(std::span<std::uint8_t> buffer);
  // The same without the read/write time-out, for the asynchronous reads of a download: as
  // in the runtime, they wait until bytes come, the transfer fails or it is aborted (the
  // download's owner watches it).
  std::size_t ReadWithoutTimeout(std::span<std::uint8_t> buffer);
  // The rest of the body as text (its bytes unchanged).
  std::string ReadToEnd();
  // Stops receiving; later reads fail with RequestCanceled.
  void Close();

 private:
  std::shared_ptr<Detail::CurlTransfer> transfer_;
  std::mutex readMutex_;
  std::string method_;
  std::int32_t statusCode_ = 0;
  std::string statusDescription_;
  WebHeaderCollection headers_;
  std::int64_t contentLength_ = -1;
  std::string responseUri_;
};

}  // namespace System::Net
