/*
 * Builds a platform HTTP request from the stored settings, hands it to the thread pool and reports
 * the outcome. Send applies settings and headers, writes the body and queues RequestProcessor,
 * whose worker comes back through KeepPlatformResponse and FinalizeRequest. A WebException during
 * Send goes to FinalizeRequest on the calling thread instead. The mutex guards the platform
 * request, the platform response and the final response, which caller and worker share; the other
 * settings are used without it and belong before Send.
 */
#include "Core/Modules/Foundation/Web/WebRequest.h"

#include <atomic>
#include <charconv>
#include <chrono>

#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Foundation/Web/RequestProcessor.h"
#include "Core/Modules/Foundation/Web/UrlEncodedPayload.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Net/DecompressionMethods.h"
#include "Platform/Runtime/Net/WebException.h"
#include "Platform/Runtime/Net/WebHeaderCollection.h"

namespace Velmarin::Web {

namespace {

// Atomic because requests may be constructed on one thread while another changes it. Relaxed order
// is enough, as no other data depends on the flag.
std::atomic<bool> dispatchByDefault{false};

// Folds ASCII letters alone, whatever the locale, and leaves other bytes as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// The result is a view into the caller's text, so it must not outlive it; a blank text gives an
// empty view.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Texts such as "1", "yes" or an empty one throw.
bool ParseBoolean(std::string_view text) {
  text = Trim(text);
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  throw System::FormatException("String was not recognized as a valid Boolean.");
}

std::int64_t ParseInt64(std::string_view text) {
  text = Trim(text);
  // std::from_chars takes a leading minus but no plus, so "+42" needs this to read as 42.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Tested first so that 9223372036854775808, one above the maximum, gets its own message.
  if (error == std::errc::result_out_of_range)
    throw System::FormatException("Value was either too large or too small for an Int64.");
  // For "12a" from_chars reports no error and stops after "12"; comparing the end catches the
  // rest.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw System::FormatException("Input string was not in a correct format.");
  return value;
}

// Reads exactly `digits` digits.
bool ReadNumber(std::string_view& text, std::size_t digits, int& value) {
  if (text.size() < digits) return false;
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    // On failure the text has not moved, but value may hold the digits read so far; ParseDate
    // throws in that case.
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(digits);
  return true;
}

bool Expect(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// "Sun, 06 Nov 1994 08:49:37 GMT" or "1994-11-06[T08:49:37[Z]]", in UTC.
System::Net::HttpWebRequest::DateTime ParseDate(std::string_view text) {
  static constexpr std::string_view Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const System::FormatException invalid("String was not recognized as a valid DateTime.");
  text = Trim(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // A comma at index 3 marks the form with a weekday. The weekday is dropped without being
  // compared to the date.
  if (text.size() >= 4 && text[3] == ',') {
    text.remove_prefix(4);
    text = Trim(text);
    // The size check must precede the three-character month: remove_prefix beyond the end is
    // undefined.
    if (!ReadNumber(text, 2, day) || !Expect(text, ' ') || text.size() < 3) throw invalid;
    const std::string_view name = text.substr(0, 3);
    text.remove_prefix(3);
    // "nov" matches index 10 and gives 11; an unknown name leaves 0, which is refused below.
    for (int i = 0; i < 12; ++i)
      if (EqualsIgnoreCase(Months[i], name)) month = i + 1;
    if (month == 0 || !Expect(text, ' ') || !ReadNumber(text, 4, year) || !Expect(text, ' ') ||
        !ReadNumber(text, 2, hour) || !Expect(text, ':') || !ReadNumber(text, 2, minute) || !Expect(text, ':') ||
        !ReadNumber(text, 2, second))
      throw invalid;
    text = Trim(text);
    if (text != "GMT" && text != "UTC" && text != "Z") throw invalid;
  } else {
    if (!ReadNumber(text, 4, year) || !Expect(text, '-') || !ReadNumber(text, 2, month) || !Expect(text, '-') ||
        !ReadNumber(text, 2, day))
      throw invalid;
    // A bare date such as "1994-11-06" skips this and keeps the zeros, meaning midnight.
    if (!text.empty()) {
      // Expect consumes nothing on a mismatch, so the second call tests the same character.
      if (!Expect(text, 'T') && !Expect(text, ' ')) throw invalid;
      if (!ReadNumber(text, 2, hour) || !Expect(text, ':') || !ReadNumber(text, 2, minute) || !Expect(text, ':') ||
          !ReadNumber(text, 2, second))
        throw invalid;
      if (!text.empty() && text != "Z") throw invalid;
    }
  }
  // ReadNumber accepts no sign, so the time parts need upper bounds only. Second 60 is let through
  // and carries over: 23:59:60 becomes midnight of the next day.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) throw invalid;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // Catches days their month lacks: 30 February passes the ranges above but not this, and 29
  // February needs a leap year.
  if (!date.ok()) throw invalid;
  return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second);
}

}  // namespace

bool WebRequest::DispatchEventsToMainThreadByDefault() { return dispatchByDefault.load(std::memory_order_relaxed); }
void WebRequest::SetDispatchEventsToMainThreadByDefault(bool value) {
  dispatchByDefault.store(value, std::memory_order_relaxed);
}

const std::vector<std::string_view>& WebRequest::RestrictedHeaders() {
  static const std::vector<std::string_view> headers = {
      "Accept",     "Connection",       "Content-Length", "Content-Type", "Date",              "Expect",     "Host",
      "If-Modified-Since", "Keep-Alive", "Proxy-Connection", "Range",      "Referer", "Transfer-Encoding", "User-Agent"};
  return headers;
}

const std::vector<std::pair<std::string_view, std::string_view>>& WebRequest::HeaderProperties() {
  static const std::vector<std::pair<std::string_view, std::string_view>> properties = {
      {"Accept", "Accept"},
      {"Connection", "Connection"},
      {"Content-Length", "ContentLength"},
      {"Content-Type", "ContentType"},
      {"Date", "Date"},
      {"Expect", "Expect"},
      {"Host", "Host"},
      {"If-Modified-Since", "IfModifiedSince"},
      {"Keep-Alive", "KeepAlive"},
      {"Referer", "Referer"},
      {"Transfer-Encoding", "TransferEncoding"},
      {"User-Agent", "UserAgent"},
  };
  return properties;
}

// "content-type" gives "ContentType". The view points at a literal, so it stays valid after the
// call.
std::optional<std::string_view> WebRequest::FindHeaderProperty(std::string_view headerName) {
  for (const auto& [header, property] : HeaderProperties())
    if (EqualsIgnoreCase(header, headerName)) return property;
  return std::nullopt;
}

WebRequest::WebRequest(std::string url) : WebRequest(std::move(url), std::make_shared<UrlEncodedPayload>()) {}

WebRequest::WebRequest(std::string url, std::shared_ptr<IWebRequestPayload> payload)
    : url_(std::move(url)),
      dispatchEventsInMainThread_(DispatchEventsToMainThreadByDefault()),
      payload_(std::move(payload)) {
  // Without a payload the method stays "GET" and the content type empty. SetPayload does not
  // repeat this step, so a later payload leaves both unchanged.
  if (payload_) {
    contentType_ = payload_->ContentType();
    method_ = payload_->DefaultMethod();
  }
}

WebRequest::~WebRequest() = default;

std::string WebRequest::FullUrl() const {
  // Nothing is put between the two, so the payload brings its own "?": "/items" and "?a=1" give
  // "/items?a=1".
  if (payload_ && payload_->AttachToUri()) return url_ + payload_->Payload();
  return url_;
}

void WebRequest::SetAuthorization(std::string value) {
  // Checked before the assignment, so a refused value leaves the former one in place.
  System::Net::WebHeaderCollection::CheckValue(value);
  authorization_ = std::move(value);
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  System::Net::WebHeaderCollection::CheckName(name);
  System::Net::WebHeaderCollection::CheckValue(value);
  for (auto& header : headers_) {
    // "accept" and "Accept" are separate entries, both applied at sending. A replaced value keeps
    // its place in the order.
    if (header.first == name) {
      header.second = std::move(value);
      return;
    }
  }
  headers_.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  std::lock_guard lock(mutex_);
  if (!platformResponse_) return std::nullopt;
  return platformResponse_->GetResponseHeader(name);
}

std::shared_ptr<WebResponse> WebRequest::Response() const {
  std::lock_guard lock(mutex_);
  return response_;
}

// Returns a shared copy, so Abort and the worker's wait for the response run without holding the
// mutex.
std::shared_ptr<System::Net::HttpWebRequest> WebRequest::PlatformRequest() const {
  std::lock_guard lock(mutex_);
  return platformRequest_;
}

void WebRequest::KeepPlatformResponse(std::shared_ptr<System::Net::HttpWebResponse> response) {
  std::lock_guard lock(mutex_);
  platformResponse_ = std::move(response);
}

void WebRequest::Abort() {
  if (auto request = PlatformRequest()) request->Abort();
}

void WebRequest::ApplyHeader(System::Net::HttpWebRequest& request, const std::string& name, const std::string& value) {
  const auto property = FindHeaderProperty(name);
  if (!property) {
    request.Headers().Add(name, value);
    return;
  }
  // These names must match HeaderProperties: a setting listed there without a branch here would
  // drop its header silently.
  if (*property == "Accept") request.SetAccept(value);
  else if (*property == "Connection") request.SetConnection(value);
  else if (*property == "ContentLength") request.SetContentLength(ParseInt64(value));
  else if (*property == "ContentType") request.SetContentType(value);
  else if (*property == "Date") request.SetDate(ParseDate(value));
  else if (*property == "Expect") request.SetExpect(value);
  else if (*property == "Host") request.SetHost(value);
  else if (*property == "IfModifiedSince") request.SetIfModifiedSince(ParseDate(value));
  else if (*property == "KeepAlive") request.SetKeepAlive(ParseBoolean(value));
  else if (*property == "Referer") request.SetReferer(value);
  else if (*property == "TransferEncoding") request.SetTransferEncoding(value);
  else if (*property == "UserAgent") request.SetUserAgent(value);
}

void WebRequest::Send() { Send(SendCallback{}); }

void WebRequest::Send(SendCallback callback) {
  if (sent_) {
    Log::ErrorFormat("The request to {0} has already been sent.", url_);
    return;
  }
  // Set before anything can fail or call back, so a Send from within a handler is refused too.
  sent_ = true;
  callback_ = std::move(callback);
  // Throws std::bad_weak_ptr unless a shared_ptr owns the request. It also keeps the request alive
  // through this call if a handler drops the last other reference.
  auto self = shared_from_this();
  try {
    auto request = std::make_shared<System::Net::HttpWebRequest>(FullUrl());
    request->SetContentType(contentType_);
    request->SetTimeout(timeout_);
    request->SetReadWriteTimeout(timeout_);
    request->SetMethod(method_);
    if (automaticDecompression_)
      request->SetAutomaticDecompression(System::Net::DecompressionMethods::GZip |
                                         System::Net::DecompressionMethods::Deflate);
    // Comes after the settings above, so a custom "Content-Type" is applied later than
    // contentType_.
    for (const auto& [name, value] : headers_) ApplyHeader(*request, name, value);
    if (!authorization_.empty()) request->Headers().Set("Authorization", authorization_);
    {
      // Must come before queuing, because the worker fails a request whose platform request is
      // null. Storing it before the body is written also lets Abort reach it from another thread
      // meanwhile.
      std::lock_guard lock(mutex_);
      platformRequest_ = request;
      platformResponse_.reset();
    }
    if (payload_) {
      if (const auto bytes = payload_->BinaryData()) {
        // Set after the custom headers, so the real byte count is applied later than a custom
        // "Content-Length".
        request->SetContentLength(static_cast<std::int64_t>(bytes->size()));
        request->WriteRequestBody(*bytes);
      }
    }
    RequestProcessor::CreateRequest(self);
  } catch (const System::Net::WebException& failure) {
    auto response = std::make_shared<WebResponse>();
    response->message = failure.Message();
    response->success = false;
    FinalizeRequest(std::move(response));
  }
}

void WebRequest::FinalizeRequest(std::shared_ptr<WebResponse> response) {
  {
    // Stored first so that handlers find it in Response(). The lock ends before they run, since
    // Response() and GetResponseHeader take the same non-recursive mutex and would deadlock.
    std::lock_guard lock(mutex_);
    response_ = response;
  }
  // A null response counts as failed.
  ExecuteEvent(response && response->success ? Succeeded : Failed);
  ExecuteEvent(Executed);
  // Taken out of the member so its captures are released after the call; a callback that holds its
  // own request would otherwise keep it alive for good. The explicit null is needed because a
  // moved-from std::function has an unspecified state.
  SendCallback callback = std::move(callback_);
  callback_ = nullptr;
  if (!callback) return;
  if (dispatchEventsInMainThread_) {
    // The lambda owns the request, callback and response, as this call may return before it runs.
    Utility::ThreadUtility::ExecuteOnMainThread(
        [self = shared_from_this(), callback = std::move(callback), response] { callback(response); });
  } else {
    callback(response);
  }
}

void WebRequest::ExecuteEvent(System::Event<>& event) {
  if (!event.HasHandlers()) return;
  if (dispatchEventsInMainThread_) {
    // The event is captured by reference, which holds because it is a member of the request that
    // self keeps alive. Pass no event of another object here.
    Utility::ThreadUtility::ExecuteOnMainThread([self = shared_from_this(), &event] { event.Invoke(); });
  } else {
    event.Invoke();
  }
}

}  // namespace Velmarin::Web
