/*
 * Names the plugin consents and maps each value to its text for the runtime.
 */
#pragma once
// The consents of the plugin facade (unrelated to Velmarin::Privacy::ConsentType).

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Plugins::Privacy {

// The values are plain numbers, not bits: combining Iaps (1) and Multiplayer (2) with a bitwise or
// gives 3, which is Advertisements.
enum class ConsentType : std::int32_t {
  Analytics = 0,
  Iaps = 1,
  Multiplayer = 2,
  Advertisements = 3,
};

}  // namespace Velmarin::Plugins::Privacy

// A new enumerator needs an entry here as well.
template <>
struct System::EnumNames<Velmarin::Plugins::Privacy::ConsentType> {
  using E = Velmarin::Plugins::Privacy::ConsentType;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::Analytics, "Analytics"},
                                                              {E::Iaps, "Iaps"},
                                                              {E::Multiplayer, "Multiplayer"},
                                                              {E::Advertisements, "Advertisements"}};
};
