#pragma once
// MD5 digests as lowercase hexadecimal text (fingerprints of configuration texts).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Velmarin::Utility {

class CryptographyUtility {
 public:
  CryptographyUtility() = delete;

  // The digest of the text's UTF-8 bytes.
  static std::string MD5(std::string_view input);
  // The digest of the bytes: 32 lowercase hexadecimal digits, two per byte in byte order.
  static std::string MD5(std::span<const std::uint8_t> data);
};

}  // namespace Velmarin::Utility
