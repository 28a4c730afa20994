/*
 * Builds web failures with or without a status, cause and response, and gives them one shared
 * HRESULT, so callers tell them apart by Status() and Response().
 */
#include "Platform/Runtime/Net/WebException.h"

#include <utility>

namespace System::Net {

namespace {
// Above 0x7FFFFFFF, so negative as a signed number.
constexpr std::int32_t WebExceptionHResult = static_cast<std::int32_t>(0x80131509u);
}

WebException::WebException() : WebException("An exception occurred during a WebClient request.") {}

WebException::WebException(std::string message) : InvalidOperationException(std::move(message)) {
  // Assigned in the body, after the base constructor, because a base's member cannot stand in this
  // initialiser list.
  hresult_ = WebExceptionHResult;
}

WebException::WebException(std::string message, WebExceptionStatus status)
    : InvalidOperationException(std::move(message)), status_(status) {
  hresult_ = WebExceptionHResult;
}

WebException::WebException(std::string message, std::shared_ptr<const Exception> inner)
    : InvalidOperationException(std::move(message), std::move(inner)) {
  hresult_ = WebExceptionHResult;
}

WebException::WebException(std::string message, std::shared_ptr<const Exception> inner, WebExceptionStatus status,
                           std::shared_ptr<HttpWebResponse> response)
    : InvalidOperationException(std::move(message), std::move(inner)), status_(status), response_(std::move(response)) {
  hresult_ = WebExceptionHResult;
}

}  // namespace System::Net
