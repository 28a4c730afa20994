#include "Core/Modules/Foundation/Utility/CryptographyUtility.h"

#include "Platform/Runtime/Md5.h"

namespace Velmarin::Utility {

namespace {
std::string ToLowerHex(const System::Md5::Digest& digest) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text(digest.size() * 2, '\0');
  for (std::size_t i = 0; i < digest.size(); ++i) {
    text[2 * i] = digits[digest[i] >> 4];
    text[2 * i + 1] = digits[digest[i] & 0x0F];
  }
  return text;
}
}  // namespace

// Text is kept as UTF-8, so its bytes are hashed as they are.
std::string CryptographyUtility::MD5(std::string_view input) { return ToLowerHex(System::Md5::ComputeHash(input)); }

std::string CryptographyUtility::MD5(std::span<const std::uint8_t> data) {
  return ToLowerHex(System::Md5::ComputeHash(data));
}

}  // namespace Velmarin::Utility
