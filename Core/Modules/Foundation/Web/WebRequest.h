#pragma once
// A general HTTP request, sent on a thread-pool thread and answered with a WebResponse.
//
//   auto request = std::make_shared<WebRequest>("https://api.example.com/v1/items",
//                                               UrlEncodedPayload::CreateFromDictionary(query));
//   request->SetRequestHeader("Accept", "application/json");
//   request->SetAuthorization("Bearer " + token);
//   request->Send([](const std::shared_ptr<WebResponse>& response) { Use(response->Text); });
//
// - A request lives in a std::shared_ptr and is sent once (`Sent`).
// - `FullUrl` is `Url` plus the payload's text when the payload belongs in the URL.
// - Custom headers are kept by exact name. At sending, the names in `RestrictedHeaders` (any
//   case) become the platform request's settings of the same name without hyphens, their
//   text parsed as a date (Date, If-Modified-Since: "Sun, 06 Nov 1994 08:49:37 GMT" or
//   "1994-11-06T08:49:37Z"), a boolean (Keep-Alive: "true"/"false"), a 64-bit number
//   (Content-Length) or taken as text; a text that does not parse is a FormatException from
//   Send. "Range" and "Proxy-Connection", which have no such setting, are sent as they are.
//   Names and values with CR, LF or other control characters are refused (ArgumentException
//   from SetRequestHeader, SetAuthorization and Send).
// - The answer: `Succeeded` when a 2xx response came, else `Failed` (transport failures and
//   HTTP error statuses alike; the response of an error status keeps its body and status),
//   then `Executed`, then the send callback, each through ThreadUtility when
//   `DispatchEventsInMainThread` is set.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/Modules/Foundation/Web/IWebRequestPayload.h"
#include "Core/Modules/Foundation/Web/WebResponse.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Net/HttpWebRequest.h"
#include "Platform/Runtime/Net/HttpWebResponse.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Web {

class RequestProcessor;

class WebRequest : public virtual System::Object, public std::enable_shared_from_this<WebRequest> {
 public:
  using SendCallback = std::function<void(const std::shared_ptr<WebResponse>& response)>;
  using Header = std::pair<std::string, std::string>;

  static constexpr std::int32_t DefaultTimeout = 10000;

  // With an empty UrlEncodedPayload.
  explicit WebRequest(std::string url);
  // ContentType and Method from the payload.
  WebRequest(std::string url, std::shared_ptr<IWebRequestPayload> payload);
  ~WebRequest() override;

  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  System::Event<> Succeeded;
  System::Event<> Failed;
  System::Event<> Executed;

  const std::string& Url() const { return url_; }
  void SetUrl(std::string url) { url_ = std::move(url); }
  std::string FullUrl() const;
  const std::string& ContentType() const { return contentType_; }
  void SetContentType(std::string value) { contentType_ = std::move(value); }
  const std::string& Method() const { return method_; }
  void SetMethod(std::string value) { method_ = std::move(value); }
  // Milliseconds for the response and for each wait for body bytes.
  std::int32_t Timeout() const { return timeout_; }
  void SetTimeout(std::int32_t milliseconds) { timeout_ = milliseconds; }
  const std::string& Authorization() const { return authorization_; }
  void SetAuthorization(std::string value);
  bool DispatchEventsInMainThread() const { return dispatchEventsInMainThread_; }
  void SetDispatchEventsInMainThread(bool value) { dispatchEventsInMainThread_ = value; }
  const std::shared_ptr<IWebRequestPayload>& Payload() const { return payload_; }
  void SetPayload(std::shared_ptr<IWebRequestPayload> payload) { payload_ = std::move(payload); }
  bool AutomaticDecompression() const { return automaticDecompression_; }
  void SetAutomaticDecompression(bool value) { automaticDecompression_ = value; }

  // The custom headers in the order they were first set.
  const std::vector<Header>& Headers() const { return headers_; }
  // Sets or replaces a custom header (names compare exactly).
  void SetRequestHeader(std::string name, std::string value);
  // The named header of the last send's response; none before a response came.
  std::optional<std::string> GetResponseHeader(std::string_view name) const;

  std::shared_ptr<WebResponse> Response() const;
  bool HasResponse() const { return Response() != nullptr; }
  bool Sent() const { return sent_; }

  void Send();
  void Send(SendCallback callback);
  // Aborts the last send's platform request; nothing before a send.
  void Abort();

  // Default of `DispatchEventsInMainThread` for new requests (false).
  static bool DispatchEventsToMainThreadByDefault();
  static void SetDispatchEventsToMainThreadByDefault(bool value);
  // The headers that go through the platform request's own settings, in this order.
  static const std::vector<std::string_view>& RestrictedHeaders();
  // Header name (any case) to the platform request's setting name.
  static const std::vector<std::pair<std::string_view, std::string_view>>& HeaderProperties();
  // The setting for a header name, compared without regard to case; none for a plain header.
  static std::optional<std::string_view> FindHeaderProperty(std::string_view headerName);

 private:
  friend class RequestProcessor;

  void ApplyHeader(System::Net::HttpWebRequest& request, const std::string& name, const std::string& value);
  void FinalizeRequest(std::shared_ptr<WebResponse> response);
  void ExecuteEvent(System::Event<>& event);
  std::shared_ptr<System::Net::HttpWebRequest> PlatformRequest() const;
  void KeepPlatformResponse(std::shared_ptr<System::Net::HttpWebResponse> response);

  std::string url_;
  std::vector<Header> headers_;
  SendCallback callback_;
  std::string contentType_;
  std::string method_ = "GET";
  std::int32_t timeout_ = DefaultTimeout;
  std::string authorization_;
  bool dispatchEventsInMainThread_ = false;
  std::shared_ptr<IWebRequestPayload> payload_;
  bool sent_ = false;
  bool automaticDecompression_ = false;

  mutable std::mutex mutex_;
  std::shared_ptr<WebResponse> response_;
  std::shared_ptr<System::Net::HttpWebRequest> platformRequest_;
  std::shared_ptr<System::Net::HttpWebResponse> platformResponse_;
};

}  // namespace Velmarin::Web
