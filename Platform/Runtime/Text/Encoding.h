#pragma once
// Text encodings: how a text (UTF-8 here, as the runtime keeps every text) becomes bytes for
// a request body, and back. The common ones only: UTF-8 (no byte-order mark), UTF-16 in both
// byte orders (no byte-order mark) and ASCII (a character outside it becomes '?').
//
//   auto bytes = System::Text::Encoding::UTF8().GetBytes(text);
//   System::Text::Encoding::Unicode().WebName();   // "utf-16"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace System::Text {

class Encoding {
 public:
  enum class Kind { Utf8, Utf16LittleEndian, Utf16BigEndian, Ascii };

  static const Encoding& UTF8();
  static const Encoding& Unicode();
  static const Encoding& BigEndianUnicode();
  static const Encoding& ASCII();

  // The name a Content-Type header's charset carries ("utf-8", "utf-16", "utf-16BE",
  // "us-ascii").
  const std::string& WebName() const { return webName_; }
  Kind GetKind() const { return kind_; }

  std::vector<std::uint8_t> GetBytes(std::string_view text) const;
  std::string GetString(std::span<const std::uint8_t> bytes) const;

 private:
  Encoding(Kind kind, std::string webName) : kind_(kind), webName_(std::move(webName)) {}
  Kind kind_;
  std::string webName_;
};

}  // namespace System::Text
