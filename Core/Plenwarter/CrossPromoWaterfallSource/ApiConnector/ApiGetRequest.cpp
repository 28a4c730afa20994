/*
 * Sends one GET and turns its outcome into log lines and a success flag. The stored operation
 * doubles as the sent marker: it is empty until Send or SendAsync fills it, after which neither
 * sends again, so each request needs its own object. SendAsync waits for the end, blocking or
 * suspended, and only then lets RequestSucceeded judge the result.
 */
#include "Core/Plenwarter/CrossPromoWaterfallSource/ApiConnector/ApiGetRequest.h"

#include "Core/Modules/Logger/Log.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/ApiConnector/WebRequestAwaiter.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::CrossPromo::WaterfallSource {

// Builds the address at once, so a placeholder without a parameter throws from this constructor.
// The slash is added here: a url ending in one, or a route starting with one, gives a double
// slash.
ApiGetRequest::ApiGetRequest(const std::string& url, const Route& route)
    : request_(::Engine::WebRequest::Get(url + "/" + route.ToString())) {}

ApiGetRequest::~ApiGetRequest() = default;

// None means either that there is no handler or that the handler reports no error.
std::optional<std::string> ApiGetRequest::DownloadHandlerError() const {
  const auto& handler = request_->downloadHandler();
  return handler ? handler->error() : std::nullopt;
}

void ApiGetRequest::SetTimeout(std::int32_t value) {
  if (value < 0) throw System::ArgumentOutOfRangeException("value");
  request_->SetTimeout(value);
}

void ApiGetRequest::WarnAlreadySent() const {
  Log::WarningFormat("{0} Request has already been sent. To see if the request has been finished check {1} property.",
                     LOGPrefix, "IsDone");
}

void ApiGetRequest::Send(RequestCallback requestCallback) {
  if (!requestCallback) throw System::ArgumentNullException("Cannot be null:requestCallback");
  if (IsSent()) {
    WarnAlreadySent();
    // A late caller is answered at once if the request has ended; while it is still running, the
    // caller gets only the warning and its callback is not kept.
    if (IsDone()) requestCallback(*this);
    return;
  }
  asyncOperation_ = request_->SendWebRequest();
  // A shared request stays alive until its end; one without a shared owner is kept by its caller.
  auto self = weak_from_this().lock();
  // The raw pointer serves a request without a shared owner, for which weak_from_this() yields an
  // empty pointer instead of throwing.
  asyncOperation_->AddCompleted([self, raw = this, callback = std::move(requestCallback)](::Engine::AsyncOperation&) {
    callback(self ? *self : *raw);
  });
}

System::Threading::Tasks::Task<void> ApiGetRequest::SendAsync() {
  if (IsSent()) {
    WarnAlreadySent();
    // A second call ends here without waiting for the first one's answer.
    co_return;
  }
  asyncOperation_ = request_->SendWebRequest();
  if (blockThread_) {
    request_->WaitForCompletion();
  } else {
    co_await AsyncExtensionMethods::GetAwaiter(asyncOperation_);
  }
  // Must follow the wait, because a request still in progress is logged and counted as failed.
  hasSucceeded_ = RequestSucceeded();
  if (hasSucceeded_) {
    Log::InfoFormat("{0} Api get request succeeded with code {1}. Full Url: {2}.", LOGPrefix, request_->responseCode(),
                    request_->url());
  }
}

bool ApiGetRequest::RequestSucceeded() const {
  using Result = ::Engine::WebRequest::Result;
  const std::string error = request_->error().value_or(std::string());
  switch (request_->result()) {
    case Result::InProgress:
      Log::ErrorFormat("{0} Request has not finished yet.", LOGPrefix);
      return false;
    case Result::ConnectionError:
      Log::ErrorFormat("{0} A connection error occured during a network call. Error: {1}", LOGPrefix, error);
      return false;
    case Result::ProtocolError:
      Log::ErrorFormat(
          "{0} The request succeeded in communicating with the server, but received an error defined by connection "
          "protocol. Error: {1}.",
          LOGPrefix, error);
      return false;
    case Result::DataProcessingError:
      Log::ErrorFormat(
          "{0} The request succeeded in communicating with the server, but encountered an error while processing the "
          "data. Error: {1}.",
          LOGPrefix, error);
      return false;
    case Result::Success: break;
  }
  // A successful result is not enough: the handler that holds the body must exist and be free of
  // errors of its own.
  const auto& handler = request_->downloadHandler();
  if (!handler) {
    Log::ErrorFormat("{0} Download handler is null. This should never happen.", LOGPrefix);
    return false;
  }
  if (handler->error()) {
    Log::ErrorFormat("{0} Download handler encountered an error. Error: {1}", LOGPrefix, *handler->error());
    return false;
  }
  return true;
}

}  // namespace Velmarin::CrossPromo::WaterfallSource
