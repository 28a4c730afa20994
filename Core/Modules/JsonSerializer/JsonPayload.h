#pragma once
// A JSON request body: its text and that text's UTF-8 bytes, sent with POST.
//
//   auto payload = JsonPayload::CreatePostFromObject(request);   // any value JsonObjects takes
//   WebRequest post(url, payload);

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Web/IWebRequestPayload.h"
#include "Core/Modules/JsonSerializer/JsonObjects.h"

namespace Velmarin::Serialization::Json {

class JsonPayload : public Web::IWebRequestPayload {
 public:
  JsonPayload() = default;
  // The text as the payload, its UTF-8 bytes as the body.
  explicit JsonPayload(std::string payload);
  ~JsonPayload() override;

  // Payload: the compact JSON of the object; BinaryData: its UTF-8 bytes.
  template <class T>
  static std::shared_ptr<JsonPayload> CreatePostFromObject(const T& payload) {
    return std::make_shared<JsonPayload>(JsonObjects::SerializeToString(payload));
  }

  std::string Payload() const override { return payload_; }
  void SetPayload(std::string payload) { payload_ = std::move(payload); }
  std::optional<std::vector<std::uint8_t>> BinaryData() const override { return binaryData_; }
  void SetBinaryData(std::optional<std::vector<std::uint8_t>> data) { binaryData_ = std::move(data); }
  std::string ContentType() const override { return "application/json"; }
  std::string DefaultMethod() const override { return "POST"; }
  bool AttachToUri() const override { return false; }

 private:
  std::string payload_;
  std::optional<std::vector<std::uint8_t>> binaryData_;
};

}  // namespace Velmarin::Serialization::Json
