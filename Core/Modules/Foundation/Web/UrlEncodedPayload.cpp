/*
 * Joins escaped pairs into the query text that WebRequest::FullUrl appends to the URL.
 */
#include "Core/Modules/Foundation/Web/UrlEncodedPayload.h"

#include "Platform/Runtime/Net/Uri.h"

namespace Velmarin::Web {

std::shared_ptr<UrlEncodedPayload> UrlEncodedPayload::CreateFromDictionary(const OrderedMap<std::string>& parameters) {
  std::string text;
  for (const auto& [key, value] : parameters) {
    // Empty before the first pair alone, since even an empty key and value add "?=".
    text += text.empty() ? "?" : "&";
    text += System::Net::Uri::EscapeDataString(key);
    text += "=";
    text += System::Net::Uri::EscapeDataString(value);
  }
  return std::make_shared<UrlEncodedPayload>(std::move(text));
}

}  // namespace Velmarin::Web
