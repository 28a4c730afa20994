/*
 * Collects the settings and body of one HTTP exchange, checks them, and runs the exchange on the
 * calling thread. Setters reject bad values as they are given; GetResponse then checks the body
 * against the announced length, translates the fields into TransferSettings and hands them to a
 * CurlTransfer. The mutex guards only the abort flag, the transfer and the response, which Abort
 * and HaveResponse share with GetResponse. The other fields have no lock, so they must be set
 * before GetResponse runs and not from several threads at once. Method and content length should
 * precede the body, because WriteRequestBody tests each write against their current values.
 */
#include "Platform/Runtime/Net/HttpWebRequest.h"

#include <ctime>
#include <utility>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Net/CurlTransfer.h"
#include "Platform/Runtime/Net/ProtocolViolationException.h"
#include "Platform/Runtime/Net/WebException.h"

namespace System::Net {

namespace {

// "Sun, 06 Nov 1994 08:49:37 GMT"
std::string FormatHttpDate(HttpWebRequest::DateTime time) {
  // Fixed English names keep the date independent of the process locale, as HTTP requires.
  static constexpr const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  // tm_year counts from 1900, so 1994 is held as 94; tm_wday 0 is Sunday and tm_mon 0 is January,
  // matching the table order.
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", Days[utc.tm_wday], utc.tm_mday,
                Months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

// A refused value leaves by exception before the setter assigns, so the field keeps its previous
// value.
std::string CheckedValue(std::string value) {
  WebHeaderCollection::CheckValue(value);
  return value;
}

bool IsCaseInsensitive(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool RefusesBody(const std::string& method) { return method == "GET" || method == "HEAD"; }

}  // namespace

HttpWebRequest::HttpWebRequest(std::string_view url) : uri_(url) {
  if (uri_.Scheme() != "http" && uri_.Scheme() != "https") throw NotSupportedException("The URI prefix is not recognized.");
}

HttpWebRequest::~HttpWebRequest() = default;

void HttpWebRequest::SetMethod(std::string method) {
  if (method.empty()) throw ArgumentException("Cannot set null or blank methods on request.", "value");
  // A method obeys the same token rule as a header name, so that check is reused and only its
  // message is replaced.
  try {
    WebHeaderCollection::CheckName(method);
  } catch (const ArgumentException&) {
    throw ArgumentException("Only HTTP/1.1 tokens are allowed in the method.", "value");
  }
  method_ = std::move(method);
}

void HttpWebRequest::SetAccept(std::string value) { accept_ = CheckedValue(std::move(value)); }
void HttpWebRequest::SetConnection(std::string value) { connection_ = CheckedValue(std::move(value)); }
void HttpWebRequest::SetContentType(std::string value) { contentType_ = CheckedValue(std::move(value)); }
void HttpWebRequest::SetExpect(std::string value) { expect_ = CheckedValue(std::move(value)); }
void HttpWebRequest::SetHost(std::string value) { host_ = CheckedValue(std::move(value)); }
void HttpWebRequest::SetReferer(std::string value) { referer_ = CheckedValue(std::move(value)); }
void HttpWebRequest::SetTransferEncoding(std::string value) { transferEncoding_ = CheckedValue(std::move(value)); }
void HttpWebRequest::SetUserAgent(std::string value) { userAgent_ = CheckedValue(std::move(value)); }

void HttpWebRequest::SetContentLength(std::int64_t value) {
  if (value < 0) throw ArgumentOutOfRangeException("value");
  contentLength_ = value;
}

void HttpWebRequest::SetTimeout(std::int32_t milliseconds) {
  if (milliseconds < InfiniteTimeout) throw ArgumentOutOfRangeException("value");
  timeout_ = milliseconds;
}

void HttpWebRequest::SetReadWriteTimeout(std::int32_t milliseconds) {
  // Zero is refused here, which leaves -1 as the one way to ask for no limit.
  if (milliseconds < InfiniteTimeout || milliseconds == 0) throw ArgumentOutOfRangeException("value");
  readWriteTimeout_ = milliseconds;
}

void HttpWebRequest::SetMaximumAutomaticRedirections(std::int32_t value) {
  if (value <= 0) throw ArgumentException("A value greater than zero is required.", "value");
  maximumRedirections_ = value;
}

void HttpWebRequest::WriteRequestBody(std::span<const std::uint8_t> bytes) {
  if (RefusesBody(method_)) throw ProtocolViolationException("Cannot send a content-body with this verb-type.");
  // Even an empty write creates the body, so the request then sends one of zero length instead of
  // none.
  if (!body_) body_.emplace();
  // With a content length of 10 and 8 bytes stored, 3 more make 11 and throw before anything is
  // appended; -1 skips the check.
  if (contentLength_ >= 0 && static_cast<std::int64_t>(body_->size() + bytes.size()) > contentLength_)
    throw ProtocolViolationException("Bytes to be written to the stream exceed the Content-Length bytes size specified.");
  body_->insert(body_->end(), bytes.begin(), bytes.end());
}

bool HttpWebRequest::HaveResponse() const {
  std::lock_guard lock(mutex_);
  return response_ != nullptr;
}

void HttpWebRequest::Abort() {
  std::shared_ptr<Detail::CurlTransfer> transfer;
  {
    std::lock_guard lock(mutex_);
    aborted_ = true;
    // The copy keeps the transfer alive for the call below, which runs after the mutex is
    // released.
    transfer = transfer_;
  }
  if (transfer) transfer->Abort();
}

std::shared_ptr<HttpWebResponse> HttpWebRequest::GetResponse() {
  {
    std::lock_guard lock(mutex_);
    if (response_) return response_;
    if (aborted_)
      throw WebException("The request was aborted: The request was canceled.", nullptr,
                         WebExceptionStatus::RequestCanceled, nullptr);
  }
  const bool chunked = !transferEncoding_.empty();
  // Chunked coding carries no Content-Length, so the announced length is compared only without it:
  // a POST announcing 5 bytes with 3 written fails here, before any connection is made.
  if (contentLength_ >= 0 && !chunked) {
    const std::int64_t written = body_ ? static_cast<std::int64_t>(body_->size()) : 0;
    if (written != contentLength_) {
      if (RefusesBody(method_) && contentLength_ > 0)
        throw ProtocolViolationException("Cannot send a content-body with this verb-type.");
      if (!RefusesBody(method_))
        throw ProtocolViolationException(
            "You must write ContentLength bytes to the request stream before calling [Begin]GetResponse.");
    }
  }

  Detail::TransferSettings settings;
  settings.url = uri_.AbsoluteUri();
  settings.method = method_;
  auto& h = settings.headers;
  if (!host_.empty()) h.emplace_back("Host", host_);
  if (!accept_.empty()) h.emplace_back("Accept", accept_);
  if (!userAgent_.empty()) h.emplace_back("User-Agent", userAgent_);
  if (!referer_.empty()) h.emplace_back("Referer", referer_);
  if (!contentType_.empty()) h.emplace_back("Content-Type", contentType_);
  if (date_) h.emplace_back("Date", FormatHttpDate(*date_));
  if (ifModifiedSince_) h.emplace_back("If-Modified-Since", FormatHttpDate(*ifModifiedSince_));
  if (!expect_.empty()) h.emplace_back("Expect", expect_);
  std::string connection = connection_;
  // "Upgrade" becomes "Upgrade, close"; a value that already contains "close" is left alone.
  if (!keepAlive_ && connection.find("close") == std::string::npos)
    connection = connection.empty() ? "close" : connection + ", close";
  if (!connection.empty()) h.emplace_back("Connection", connection);
  for (const auto& entry : headers_.Entries()) h.push_back(entry);

  // An explicit length of 0 on a method such as POST sends an empty body even if nothing was
  // written. The bytes are copied, so body_ stays intact.
  if (body_ || (contentLength_ == 0 && !RefusesBody(method_))) settings.body = body_.value_or(std::vector<std::uint8_t>{});
  settings.chunked = chunked && settings.body.has_value();
  // Chunked has to be the last coding in the list, so "gzip" is sent as "gzip, chunked".
  if (settings.chunked)
    h.emplace_back("Transfer-Encoding",
                   IsCaseInsensitive(transferEncoding_, "chunked") ? transferEncoding_ : transferEncoding_ + ", chunked");
  settings.decompress = decompression_ != DecompressionMethods::None;
  settings.followRedirects = allowAutoRedirect_;
  settings.maximumRedirects = maximumRedirections_;
  // The -1 used here for no limit becomes 0, which the transfer reads the same way.
  settings.responseTimeout = std::chrono::milliseconds(timeout_ < 0 ? 0 : timeout_);
  settings.readWriteTimeout = std::chrono::milliseconds(readWriteTimeout_ < 0 ? 0 : readWriteTimeout_);
  settings.maximumBodyBytes = maximumResponseBytes_;
  settings.lowSpeedBytesPerSecond = lowSpeedLimit_;

  auto transfer = std::make_shared<Detail::CurlTransfer>(std::move(settings));
  bool aborted = false;
  {
    // Publishing the transfer and reading the flag under one lock closes the gap since the first
    // check: an Abort before this block is seen in the flag, and a later one finds transfer_ and
    // stops it directly.
    std::lock_guard lock(mutex_);
    transfer_ = transfer;
    aborted = aborted_;
  }
  if (aborted) transfer->Abort();
  // Blocks without holding the mutex; otherwise Abort could not get in to wake it.
  transfer->AwaitResponse();

  auto response = std::make_shared<HttpWebResponse>(transfer, method_);
  {
    std::lock_guard lock(mutex_);
    // Stored before the status is judged, so HaveResponse is true for an error status as well.
    response_ = response;
  }
  const std::int32_t status = response->StatusCode();
  // Redirects that were not followed land here too, as does 304. The text ends "(404) Not Found.",
  // or "(404)." when the server sent no description.
  if (status < 200 || status > 299) {
    std::string message = "The remote server returned an error: (" + std::to_string(status) + ")";
    message += response->StatusDescription().empty() ? "." : " " + response->StatusDescription() + ".";
    throw WebException(std::move(message), nullptr, WebExceptionStatus::ProtocolError, response);
  }
  return response;
}

}  // namespace System::Net
