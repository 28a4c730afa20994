#pragma once
// The platform's MD5 digest (RFC 1321), as the runtime's MD5 hash algorithm provides it.
// For fingerprints, not for security.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace System {

class Md5 {
 public:
  Md5() = delete;

  static constexpr std::size_t HashSize = 16;
  using Digest = std::array<std::uint8_t, HashSize>;

  // The digest of the bytes. A failure of the underlying facility is a
  // System::InvalidOperationException.
  static Digest ComputeHash(std::span<const std::uint8_t> data);
  // The digest of the text's bytes as they are stored (UTF-8).
  static Digest ComputeHash(std::string_view bytes);
};

}  // namespace System
