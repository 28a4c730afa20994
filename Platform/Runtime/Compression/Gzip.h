#pragma once
// Gzip streams (RFC 1952), the runtime's System.IO.Compression counterpart of GZipStream.
//
// `Decompress` inflates a whole gzip stream held in memory. Several members one after the
// other decode as the concatenation of their contents, as gzip itself does. Anything that
// is not a complete, well-formed stream (garbage, a truncated stream, a bad checksum,
// bytes after the last member) gives none and, when asked for, the reason in words. The
// output is capped (decompression bombs): a stream whose total content is larger than the
// cap is refused instead of being held in memory.
//
// `Compress` writes one gzip member with no file name and a zero time stamp, so equal
// input gives equal bytes (tools use it to make compressed resources).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace System::IO::Compression {

class Gzip {
 public:
  // The default cap on the decompressed size: 256 MiB.
  static constexpr std::size_t DefaultMaxOutputSize = std::size_t{256} * 1024 * 1024;
  // zlib's levels: 0 (stored) to 9 (smallest); -1 is zlib's default (6).
  static constexpr int DefaultLevel = -1;

  // The content of the gzip stream `data`, or none when it is not a complete gzip stream
  // or its content is larger than `maxOutputSize` bytes; `error`, when given, then
  // receives the reason (and is cleared on success).
  static std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> data,
                                                             std::size_t maxOutputSize = DefaultMaxOutputSize,
                                                             std::string* error = nullptr);

  // One gzip member holding `data`. Throws System::ArgumentOutOfRangeException for a level
  // outside -1..9 and std::bad_alloc when zlib runs out of memory.
  static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data, int level = DefaultLevel);
  static std::vector<std::uint8_t> Compress(std::string_view text, int level = DefaultLevel);
};

}  // namespace System::IO::Compression
