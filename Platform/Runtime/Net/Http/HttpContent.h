#pragma once
// Request bodies of the HTTP client: bytes with their Content-Type (media type and charset).
//
//   System::Net::Http::StringContent body(text, System::Text::Encoding::UTF8(), "application/json");
//   body.ContentType()->ToString();   // "application/json; charset=utf-8"
//   body.Bytes();                     // the text's UTF-8 bytes

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Runtime/Text/Encoding.h"

namespace System::Net::Http {

struct MediaTypeHeaderValue {
  std::string MediaType;
  // Empty when the header carries none.
  std::string CharSet;

  // "type/subtype" or "type/subtype; charset=name".
  std::string ToString() const { return CharSet.empty() ? MediaType : MediaType + "; charset=" + CharSet; }
};

class HttpContent {
 public:
  virtual ~HttpContent() = default;

  const std::optional<MediaTypeHeaderValue>& ContentType() const { return contentType_; }
  void SetContentType(std::optional<MediaTypeHeaderValue> contentType) { contentType_ = std::move(contentType); }
  std::span<const std::uint8_t> Bytes() const { return bytes_; }
  std::int64_t ContentLength() const { return static_cast<std::int64_t>(bytes_.size()); }
  // The bytes as text, decoded with the charset of the Content-Type (UTF-8 when it names
  // none or one this runtime does not know).
  std::string ReadAsString() const;

 protected:
  HttpContent() = default;
  explicit HttpContent(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

 private:
  std::vector<std::uint8_t> bytes_;
  std::optional<MediaTypeHeaderValue> contentType_;
};

class ByteArrayContent : public HttpContent {
 public:
  explicit ByteArrayContent(std::vector<std::uint8_t> bytes) : HttpContent(std::move(bytes)) {}
};

// A text body: the text in the encoding, with the media type and the encoding's charset.
class StringContent : public ByteArrayContent {
 public:
  explicit StringContent(std::string_view content, const Text::Encoding& encoding = Text::Encoding::UTF8(),
                         std::string mediaType = "text/plain");
};

}  // namespace System::Net::Http
