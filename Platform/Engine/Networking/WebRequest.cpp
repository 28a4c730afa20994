/*
 * Sends one HTTP request on a pool thread and hands its end over in two steps. Transfer does the
 * blocking exchange and stores the outcome in `pending_`; Deliver copies it to `delivered_` and
 * the download handler, then finishes the operation. Deliver is posted to the main context if
 * there is one, or called by WaitForCompletion, whichever comes first. `mutex_` guards the state
 * shared by these threads, while the url, headers and timeout are read by Transfer without it and
 * so must be set before sending.
 */
#include "Platform/Engine/Networking/WebRequest.h"

#include <exception>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Net/HttpWebRequest.h"
#include "Platform/Runtime/Net/HttpWebResponse.h"
#include "Platform/Runtime/Net/WebException.h"
#include "Platform/Runtime/ThreadPool.h"
#include "Platform/Runtime/Threading/SynchronizationContext.h"

namespace Engine {

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Four headers go through their own setters and the rest into the header collection. Names match
// in any ASCII case, so "Accept" and "ACCEPT" both reach SetAccept.
void ApplyHeader(System::Net::HttpWebRequest& request, const std::string& name, const std::string& value) {
  const std::string lower = Lower(name);
  if (lower == "accept") {
    request.SetAccept(value);
  } else if (lower == "content-type") {
    request.SetContentType(value);
  } else if (lower == "user-agent") {
    request.SetUserAgent(value);
  } else if (lower == "referer") {
    request.SetReferer(value);
  } else {
    request.Headers().Set(name, value);
  }
}

std::string ConnectionErrorText(System::Net::WebExceptionStatus status) {
  using S = System::Net::WebExceptionStatus;
  switch (status) {
    case S::NameResolutionFailure: return "Cannot resolve destination host";
    case S::ConnectFailure: return "Cannot connect to destination host";
    case S::Timeout: return "Request timeout";
    case S::RequestCanceled: return "Request aborted";
    case S::TrustFailure:
    case S::SecureChannelFailure: return "Unable to complete SSL connection";
    default: return "Receiving data failed";
  }
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) { return std::make_shared<WebRequest>(std::move(url), "GET"); }

WebRequest::WebRequest(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}

WebRequest::~WebRequest() = default;

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  // Replaces the value of a header already set under the same name in any case, keeping the first
  // spelling, so each name is held once.
  for (auto& header : headers_)
    if (Lower(header.first) == Lower(name)) {
      header.second = value;
      return;
    }
  headers_.emplace_back(name, value);
}

std::optional<std::string> WebRequest::GetRequestHeader(const std::string& name) const {
  for (const auto& header : headers_)
    if (Lower(header.first) == Lower(name)) return header.second;
  return std::nullopt;
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
  if (sent_) throw System::InvalidOperationException("WebRequest has already been sent; cannot send it again");
  sent_ = true;
  auto operation = std::make_shared<WebRequestAsyncOperation>(shared_from_this());
  operation_ = operation;
  // The queued work holds the request, which therefore outlives a caller that drops it during the
  // transfer.
  auto self = shared_from_this();
  System::Threading::ThreadPool::QueueUserWorkItem([self] { self->Transfer(); });
  return operation;
}

void WebRequest::Transfer() {
  Outcome outcome;
  try {
    auto request = std::make_shared<System::Net::HttpWebRequest>(url_);
    {
      std::lock_guard lock(mutex_);
      platform_ = request;
      // Abort may have come before `platform_` was set and found nothing to cancel; its flag is
      // honoured here. Sharing the lock leaves no gap between the two cases.
      if (aborted_) request->Abort();
    }
    request->SetMethod(method_);
    for (const auto& [name, value] : headers_) ApplyHeader(*request, name, value);
    // Seconds become milliseconds: 10 gives 10000, while 0 or a negative value means no limit.
    const std::int32_t limit = timeout_ > 0 ? timeout_ * 1000 : System::Net::HttpWebRequest::InfiniteTimeout;
    request->SetTimeout(limit);
    request->SetReadWriteTimeout(limit);
    std::shared_ptr<System::Net::HttpWebResponse> response;
    try {
      response = request->GetResponse();
      outcome.result = Result::Success;
    } catch (const System::Net::WebException& failure) {
      // An error status that carries a response is still an answer, so its code and body are kept:
      // a 404 gives an error such as "HTTP/1.1 404 Not Found". Other failures go on to the outer
      // handlers, which record a ConnectionError.
      if (failure.Status() != System::Net::WebExceptionStatus::ProtocolError || !failure.Response()) throw;
      response = failure.Response();
      outcome.result = Result::ProtocolError;
      outcome.error = "HTTP/1.1 " + std::to_string(response->StatusCode()) + " " + response->StatusDescription();
    }
    outcome.responseCode = response->StatusCode();
    // A failure while reading the body replaces the result set above, even Success, but the
    // response code stays.
    try {
      const std::string body = response->ReadToEnd();
      outcome.body.assign(body.begin(), body.end());
    } catch (const System::Net::WebException& failure) {
      outcome.result = Result::ConnectionError;
      outcome.error = ConnectionErrorText(failure.Status());
    } catch (const std::exception& failure) {
      outcome.result = Result::DataProcessingError;
      outcome.bodyError = failure.what();
      outcome.error = "Data Processing Error, see Download Handler error";
    }
  } catch (const System::Net::WebException& failure) {
    outcome.result = Result::ConnectionError;
    outcome.error = ConnectionErrorText(failure.Status());
  } catch (const std::exception& failure) {
    outcome.result = Result::ConnectionError;
    outcome.error = failure.what();
  }
  {
    std::lock_guard lock(mutex_);
    // An abort made before this point wins over whatever the transfer produced, including a
    // complete answer: code and body are discarded.
    if (aborted_) {
      outcome = Outcome{};
      outcome.result = Result::ConnectionError;
      outcome.error = "Request aborted";
    }
    pending_ = std::move(outcome);
    transferEnded_ = true;
    platform_.reset();
  }
  transferred_.notify_all();
  auto self = shared_from_this();
  if (auto* main = System::Threading::SynchronizationContext::Main())
    main->Post([self] { self->Deliver(); });
  else
    Deliver();
}

// Can be reached twice, from the posted call and from WaitForCompletion; `isDone_` makes the
// second call return. Finish runs after the lock is released because handlers usually read
// `result()` or `error()`, which take the same non-recursive mutex.
void WebRequest::Deliver() {
  {
    std::lock_guard lock(mutex_);
    if (isDone_ || !transferEnded_) return;
    delivered_ = pending_;
    downloadHandler_->data_ = delivered_.body;
    downloadHandler_->error_ = delivered_.bodyError;
    isDone_ = true;
  }
  // Nobody waits for an operation that was let go.
  if (auto operation = operation_.lock()) operation->Finish();
}

void WebRequest::WaitForCompletion() {
  // Without a send no transfer would ever signal the end, and the wait would block forever.
  if (!sent_) return;
  {
    std::unique_lock lock(mutex_);
    // The predicate also covers a transfer that ended before the wait began, whose notification is
    // already past.
    transferred_.wait(lock, [this] { return transferEnded_; });
  }
  Deliver();
}

void WebRequest::Abort() {
  std::lock_guard lock(mutex_);
  // Once the transfer has ended its outcome stands, even if it has not been delivered yet.
  if (transferEnded_) return;
  aborted_ = true;
  if (platform_) platform_->Abort();
}

bool WebRequest::isDone() const {
  std::lock_guard lock(mutex_);
  return isDone_;
}

WebRequest::Result WebRequest::result() const {
  std::lock_guard lock(mutex_);
  // Tests `isDone_`, not `transferEnded_`, so a finished transfer still reads as InProgress until
  // Deliver has run.
  return isDone_ ? delivered_.result : Result::InProgress;
}

std::int64_t WebRequest::responseCode() const {
  std::lock_guard lock(mutex_);
  return isDone_ ? delivered_.responseCode : 0;
}

std::optional<std::string> WebRequest::error() const {
  std::lock_guard lock(mutex_);
  return isDone_ ? delivered_.error : std::nullopt;
}

}  // namespace Engine
