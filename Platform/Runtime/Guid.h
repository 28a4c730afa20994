#pragma once
// Random identifiers in the 36-character hyphenated lower-case form
// ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", version 4). Not for security.

#include <cstdint>
#include <random>
#include <string>

namespace System {

struct Guid {
  static std::string NewGuidText() {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    std::uint64_t halves[2] = {engine(), engine()};
    halves[0] = (halves[0] & ~0xF000ULL) | 0x4000ULL;                      // version 4
    halves[1] = (halves[1] & ~(0xC000ULL << 48)) | (0x8000ULL << 48);      // variant 10
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 32; ++i) {
      if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
      const std::uint64_t half = halves[i / 16];
      text += digits[(half >> (60 - 4 * (i % 16))) & 0xF];
    }
    return text;
  }
};

}  // namespace System
