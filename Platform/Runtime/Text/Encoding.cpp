/*
 * Converts between UTF-8 text and the bytes of four encodings, each a shared immutable instance
 * built on first use. Both directions switch on the instance's kind: UTF-8 is a plain copy, UTF-16
 * goes through 16-bit units whose byte order the kind selects, and ASCII substitutes '?' for what
 * it cannot hold.
 */
#include "Platform/Runtime/Text/Encoding.h"

#include "Platform/Runtime/Utf.h"

namespace System::Text {

const Encoding& Encoding::UTF8() {
  static const Encoding encoding(Kind::Utf8, "utf-8");
  return encoding;
}

const Encoding& Encoding::Unicode() {
  static const Encoding encoding(Kind::Utf16LittleEndian, "utf-16");
  return encoding;
}

const Encoding& Encoding::BigEndianUnicode() {
  static const Encoding encoding(Kind::Utf16BigEndian, "utf-16BE");
  return encoding;
}

const Encoding& Encoding::ASCII() {
  static const Encoding encoding(Kind::Ascii, "us-ascii");
  return encoding;
}

std::vector<std::uint8_t> Encoding::GetBytes(std::string_view text) const {
  std::vector<std::uint8_t> bytes;
  switch (kind_) {
    case Kind::Utf8:
      // Copied as is, with no validation.
      bytes.assign(text.begin(), text.end());
      break;
    case Kind::Utf16LittleEndian:
    case Kind::Utf16BigEndian: {
      const std::u16string units = Utf::ToUtf16(text);
      bytes.reserve(units.size() * 2);
      for (const char16_t unit : units) {
        // Unit 0x20AC splits into low 0xAC and high 0x20: little-endian writes AC 20, big-endian
        // 20 AC.
        const auto low = static_cast<std::uint8_t>(unit & 0xff);
        const auto high = static_cast<std::uint8_t>(unit >> 8);
        if (kind_ == Kind::Utf16LittleEndian) {
          bytes.push_back(low);
          bytes.push_back(high);
        } else {
          bytes.push_back(high);
          bytes.push_back(low);
        }
      }
      break;
    }
    case Kind::Ascii:
      // DecodeAt moves pos forward, so the loop has no increment. A two-byte character such as
      // U+00E9 becomes a single '?'.
      for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = Utf::DecodeAt(text, pos);
        bytes.push_back(cp < 0x80 ? static_cast<std::uint8_t>(cp) : static_cast<std::uint8_t>('?'));
      }
      break;
  }
  return bytes;
}

std::string Encoding::GetString(std::span<const std::uint8_t> bytes) const {
  switch (kind_) {
    case Kind::Utf8:
      return std::string(bytes.begin(), bytes.end());
    case Kind::Utf16LittleEndian:
    case Kind::Utf16BigEndian: {
      std::u16string units;
      // Whole pairs only: an odd last byte is dropped, so 5 bytes give 2 units. Comparing i + 1
      // also avoids the wraparound that size() - 1 would have on empty input.
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<char16_t>(bytes[i]);
        const auto second = static_cast<char16_t>(bytes[i + 1]);
        units.push_back(kind_ == Kind::Utf16LittleEndian ? static_cast<char16_t>(first | (second << 8))
                                                         : static_cast<char16_t>((first << 8) | second));
      }
      return Utf::FromUtf16(units);
    }
    case Kind::Ascii: {
      std::string text;
      for (const std::uint8_t b : bytes) text.push_back(b < 0x80 ? static_cast<char>(b) : '?');
      return text;
    }
  }
  return {};
}

}  // namespace System::Text
