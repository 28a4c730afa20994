/*
 * Applies the current time-out and size limit to each request the base class creates, and records
 * how the last exchange ended. Both overrides call the base class first and add to its result. The
 * settings are atomics, while the mutex guards only the two stored pointers, which a transfer may
 * write while another thread asks for the status.
 */
#include "Core/Modules/Foundation/Web/CoreWebClient.h"

#include "Platform/Runtime/Net/WebException.h"

namespace Velmarin::Web {

namespace {
constexpr std::int32_t NoHttpStatus = 400;
}

CoreWebClient::CoreWebClient(std::int32_t timeout) { SetTimeout(timeout); }

void CoreWebClient::SetTimeout(std::int32_t milliseconds) {
  if (milliseconds < 1) return;
  timeout_.store(milliseconds, std::memory_order_relaxed);
}

void CoreWebClient::SetMaximumResponseBytes(std::int64_t bytes) {
  maximumResponseBytes_.store(bytes, std::memory_order_relaxed);
}

std::int32_t CoreWebClient::StatusCode() const {
  std::lock_guard lock(mutex_);
  if (lastResponse_) return lastResponse_->StatusCode();
  // The cast of a null pointer gives null, so a client that has had no failure falls through to
  // 400.
  if (const auto* failure = dynamic_cast<const System::Net::WebException*>(lastException_.get()))
    if (failure->Response()) return failure->Response()->StatusCode();
  return NoHttpStatus;
}

std::shared_ptr<System::Net::HttpWebResponse> CoreWebClient::LastResponse() const {
  std::lock_guard lock(mutex_);
  return lastResponse_;
}

std::shared_ptr<const System::Exception> CoreWebClient::LastException() const {
  std::lock_guard lock(mutex_);
  return lastException_;
}

std::shared_ptr<System::Net::HttpWebRequest> CoreWebClient::GetWebRequest(const System::Net::Uri& address) {
  auto request = WebClient::GetWebRequest(address);
  // Read once, so that both time-outs agree even if SetTimeout runs in between.
  const std::int32_t timeout = Timeout();
  request->SetTimeout(timeout);
  request->SetReadWriteTimeout(timeout);
  request->SetMaximumResponseBytes(MaximumResponseBytes());
  return request;
}

std::shared_ptr<System::Net::HttpWebResponse> CoreWebClient::GetWebResponse(
    const std::shared_ptr<System::Net::HttpWebRequest>& request) {
  try {
    // Called before the lock is taken, because it may block for the whole time-out and StatusCode
    // would have to wait.
    auto response = WebClient::GetWebResponse(request);
    std::lock_guard lock(mutex_);
    lastResponse_ = response;
    return response;
  } catch (const System::Net::WebException& failure) {
    std::lock_guard lock(mutex_);
    lastException_ = failure.Clone();
    throw;
  }
}

}  // namespace Velmarin::Web
