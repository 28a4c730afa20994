#pragma once
// The text layer's fast byte scan: the offset of the first byte at or after `from` that a
// set of stops marks, or `size`. Text is mostly plain, so it is read sixteen bytes at a time
// (SSE2), else eight (one word), and the last bytes one by one.
//
// `Stops` gives three static views of one set of stop bytes:
//   Sixteen(const char*) -> unsigned   the mask of the stops among sixteen bytes;
//   Eight(std::uint64_t) -> uint64_t   0x80 in each byte that may be a stop, the lowest exact;
//   One(unsigned char) -> bool         whether one byte is a stop.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Velmarin::Serialization::Json::Detail {

template <class Stops>
inline std::size_t FindFirstStop(const char* data, std::size_t from, std::size_t size) {
#if defined(__SSE2__)
  while (from + 16 <= size) {
    const unsigned mask = Stops::Sixteen(data + from);
    if (mask) return from + static_cast<std::size_t>(std::countr_zero(mask));
    from += 16;
  }
  // The rest of a text of sixteen bytes or more: the last sixteen bytes, without the marks
  // of the bytes already passed.
  if (from < size && size >= 16) {
    const std::size_t window = size - 16;
    const unsigned mask = Stops::Sixteen(data + window) >> (from - window);
    return mask ? from + static_cast<std::size_t>(std::countr_zero(mask)) : size;
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    while (from + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, data + from, 8);
      const std::uint64_t found = Stops::Eight(word);
      if (found) return from + (static_cast<std::size_t>(std::countr_zero(found)) >> 3);
      from += 8;
    }
  }
  while (from < size && !Stops::One(static_cast<unsigned char>(data[from]))) ++from;
  return from;
}

// Repeats a byte in each byte of a word.
inline constexpr std::uint64_t EveryByte(unsigned char byte) { return 0x0101010101010101ull * byte; }
inline constexpr std::uint64_t HighBits = 0x8080808080808080ull;

}  // namespace Velmarin::Serialization::Json::Detail
