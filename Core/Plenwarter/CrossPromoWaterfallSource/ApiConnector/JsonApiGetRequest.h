#pragma once
// An ApiGetRequest whose answer is JSON read as a T by the SDK serializer.
//
// `RequestHeaders` starts with "accept" = "application/json" and is set on the request, with
// any additional headers (which replace a header of the same name).

#include <functional>
#include <memory>
#include <string>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Plenwarter/CrossPromoWaterfallSource/ApiConnector/ApiGetRequest.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::CrossPromo::WaterfallSource {

template <class T>
class JsonApiGetRequest : public ApiGetRequest {
 public:
  using DataCallback = std::function<void(std::shared_ptr<T>)>;

  JsonApiGetRequest(const std::string& url, const Route& route) : JsonApiGetRequest(url, route, {}) {}
  JsonApiGetRequest(const std::string& url, const Route& route, const OrderedMap<std::string>& additionalRequestHeaders)
      : ApiGetRequest(url, route) {
    requestHeaders_.Set("accept", "application/json");
    for (const auto& [name, value] : additionalRequestHeaders) requestHeaders_.Set(name, value);
    for (const auto& [name, value] : requestHeaders_) Request()->SetRequestHeader(name, value);
  }

  const OrderedMap<std::string>& RequestHeaders() const { return requestHeaders_; }

  // The answer read as a T once the request succeeded; none otherwise, and none (with an
  // Error line) when the body is not a T.
  std::shared_ptr<T> Data() const {
    if (!HasSucceeded()) return nullptr;
    try {
      return Serialization::Json::JsonObjects::DeserializeFromString<T>(Request()->downloadHandler()->text());
    } catch (const std::exception& error) {
      Log::ErrorFormat("{0} The response of {1} could not be read: {2}", LOGPrefix, Request()->url(), error.what());
      return nullptr;
    }
  }

  // A null callback is a System::ArgumentNullException.
  void Send(DataCallback callback) {
    if (!callback) throw System::ArgumentNullException("Cannot be null:callback");
    ApiGetRequest::Send([callback = std::move(callback)](ApiGetRequest& request) {
      callback(static_cast<JsonApiGetRequest&>(request).Data());
    });
  }
  [[nodiscard]] System::Threading::Tasks::Task<std::shared_ptr<T>> SendAsync() {
    co_await ApiGetRequest::SendAsync();
    co_return Data();
  }

 private:
  OrderedMap<std::string> requestHeaders_;
};

}  // namespace Velmarin::CrossPromo::WaterfallSource
