#pragma once
// A GET to the cross-promotion server over the engine's web requests (the server's signing
// and whitelist routes). The address is `url` + "/" + the built route.
//
//   auto request = std::make_shared<ApiGetRequest>(serverUrl, Route("api/Whitelists/{productId}", {{"{productId}", id}}));
//   co_await request->SendAsync();
//   if (request->HasSucceeded()) ...
//
// Failures are logged with "[ApiConnector]" and leave `HasSucceeded` false.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Plenwarter/CrossPromoWaterfallSource/ApiConnector/Route.h"
#include "Platform/Engine/Networking/WebRequest.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace Velmarin::CrossPromo::WaterfallSource {

class ApiGetRequest : public std::enable_shared_from_this<ApiGetRequest> {
 public:
  static constexpr std::string_view LOGPrefix = "[ApiConnector]";
  using RequestCallback = std::function<void(ApiGetRequest&)>;

  ApiGetRequest(const std::string& url, const Route& route);
  virtual ~ApiGetRequest();
  ApiGetRequest(const ApiGetRequest&) = delete;
  ApiGetRequest& operator=(const ApiGetRequest&) = delete;

  bool HasSucceeded() const { return hasSucceeded_; }
  void SetHasSucceeded(bool value) { hasSucceeded_ = value; }
  // Wait for the answer on the calling thread instead of awaiting it.
  bool BlockThread() const { return blockThread_; }
  void SetBlockThread(bool value) { blockThread_ = value; }

  bool IsDone() const { return request_->isDone(); }
  std::int64_t ResponseCode() const { return request_->responseCode(); }
  bool IsSent() const { return asyncOperation_ != nullptr; }
  float Progress() const { return asyncOperation_ ? asyncOperation_->progress() : 0.0f; }
  std::optional<std::string> Error() const { return request_ ? request_->error() : std::nullopt; }
  std::optional<std::string> DownloadHandlerError() const;
  // Whole seconds; negative is a System::ArgumentOutOfRangeException naming "value".
  std::int32_t Timeout() const { return request_->timeout(); }
  void SetTimeout(std::int32_t value);
  const std::shared_ptr<::Engine::WebRequest>& Request() const { return request_; }

  // Sends once and calls back with this request when it has ended; a null callback is a
  // System::ArgumentNullException.
  void Send(RequestCallback requestCallback);
  [[nodiscard]] System::Threading::Tasks::Task<void> SendAsync();

 protected:
  bool RequestSucceeded() const;

 private:
  void WarnAlreadySent() const;

  bool hasSucceeded_ = false;
  bool blockThread_ = false;
  std::shared_ptr<::Engine::WebRequest> request_;
  std::shared_ptr<::Engine::WebRequestAsyncOperation> asyncOperation_;
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
