#pragma once
// The kinds of consent the consent service asks for, as a set of bits: `All` is `Legal` and
// `AdvertisingIdentifier` together.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Privacy {

enum class ConsentType : std::int32_t {
  None = 0,
  Legal = 1,
  AdvertisingIdentifier = 2,
  All = 3,
};

constexpr ConsentType operator|(ConsentType a, ConsentType b) {
  return static_cast<ConsentType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr ConsentType operator&(ConsentType a, ConsentType b) {
  return static_cast<ConsentType>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr ConsentType operator~(ConsentType a) { return static_cast<ConsentType>(~static_cast<std::int32_t>(a)); }
// Whether every bit of `flag` is set in `value` (C# Enum.HasFlag).
constexpr bool HasFlag(ConsentType value, ConsentType flag) { return (value & flag) == flag; }

}  // namespace Velmarin::Privacy

template <>
struct System::EnumNames<Velmarin::Privacy::ConsentType> {
  using E = Velmarin::Privacy::ConsentType;
  static constexpr bool Flags = true;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::None, "None"}, {E::Legal, "Legal"}, {E::AdvertisingIdentifier, "AdvertisingIdentifier"}, {E::All, "All"}};
};
