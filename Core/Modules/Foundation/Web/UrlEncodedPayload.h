#pragma once
// A query string as a request payload: attached to the URL, sent with GET.
//
//   OrderedMap<std::string> parameters;
//   parameters.Add("a", "1");
//   parameters.Add("b", "x y");
//   UrlEncodedPayload::CreateFromDictionary(parameters)->Payload();   // "?a=1&b=x%20y"
//
// Keys and values are both escaped as URI data (RFC 3986), so a key cannot add parameters
// or cut the query; keys made of letters, digits and "-._~" are unchanged.

#include <memory>
#include <string>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/Foundation/Web/IWebRequestPayload.h"

namespace Velmarin::Web {

class UrlEncodedPayload : public IWebRequestPayload {
 public:
  UrlEncodedPayload() = default;
  explicit UrlEncodedPayload(std::string payload) : payload_(std::move(payload)) {}

  // "?" before the first pair, "&" before the others, "key=value" each, in the map's order;
  // no pairs give the empty text.
  static std::shared_ptr<UrlEncodedPayload> CreateFromDictionary(const OrderedMap<std::string>& parameters);

  std::string Payload() const override { return payload_; }
  void SetPayload(std::string payload) { payload_ = std::move(payload); }
  std::string ContentType() const override { return "application/x-www-form-urlencoded"; }
  std::string DefaultMethod() const override { return "GET"; }
  bool AttachToUri() const override { return true; }
  std::optional<std::vector<std::uint8_t>> BinaryData() const override { return std::nullopt; }

 private:
  std::string payload_;
};

}  // namespace Velmarin::Web
