#pragma once
// A failed web request (the runtime's `System.Net.WebException`): why it failed and, for an
// HTTP error status, the server's response (its status, headers and body stay readable).
//
// The detail of a transport failure (the resolver's, the socket's or the TLS library's own
// words) is the inner exception, so "Unable to connect to the remote server" always comes
// with the reason.

#include <memory>
#include <string>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Net/WebExceptionStatus.h"

namespace System::Net {

class HttpWebResponse;

class WebException : public InvalidOperationException {
 public:
  WebException();
  explicit WebException(std::string message);
  WebException(std::string message, WebExceptionStatus status);
  WebException(std::string message, std::shared_ptr<const Exception> inner);
  WebException(std::string message, std::shared_ptr<const Exception> inner, WebExceptionStatus status,
               std::shared_ptr<HttpWebResponse> response);

  const char* TypeName() const override { return "System.Net.WebException"; }
  [[noreturn]] void Raise() const override { throw *this; }
  std::shared_ptr<const Exception> Clone() const override { return std::make_shared<WebException>(*this); }

  WebExceptionStatus Status() const { return status_; }
  // The response of an HTTP error status; null for transport failures.
  const std::shared_ptr<HttpWebResponse>& Response() const { return response_; }

 private:
  WebExceptionStatus status_ = WebExceptionStatus::UnknownError;
  std::shared_ptr<HttpWebResponse> response_;
};

}  // namespace System::Net
