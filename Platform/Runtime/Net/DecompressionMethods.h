/*
 * Flags that can be joined with | and tested with HasFlag; the EnumNames specialisation at the end
 * supplies their printable names.
 */
#pragma once
// Content encodings a request accepts and decodes by itself (flags).

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace System::Net {

enum class DecompressionMethods : std::int32_t {
  None = 0,
  GZip = 1,
  Deflate = 2,
};

constexpr DecompressionMethods operator|(DecompressionMethods a, DecompressionMethods b) {
  return static_cast<DecompressionMethods>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
// True when the two share at least one bit: GZip (1) tested against GZip|Deflate (3) gives 1 & 3 =
// 1, a match. Testing for None gives false for every value.
constexpr bool HasFlag(DecompressionMethods value, DecompressionMethods flag) {
  return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(flag)) != 0;
}

}  // namespace System::Net

template <>
struct System::EnumNames<System::Net::DecompressionMethods> {
  using E = System::Net::DecompressionMethods;
  static constexpr bool Flags = true;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::None, "None"}, {E::GZip, "GZip"}, {E::Deflate, "Deflate"}};
};
