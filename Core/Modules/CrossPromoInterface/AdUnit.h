/*
 * Defines the ad formats, a list to iterate over them and their names for the runtime's enum
 * support; a new format needs an entry in all three.
 */
#pragma once
// The ad formats of the cross-promotion network, with their numbers (stored and sent).

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::CrossPromo {

enum class AdUnit : std::int32_t {
  EmbeddedSquare = 0,
  Banner = 1,
  Interstitial = 2,
  Rewarded = 3,
  MoreGames = 4,
  InteractiveIcon = 5,
};

inline constexpr AdUnit AllAdUnits[] = {AdUnit::EmbeddedSquare, AdUnit::Banner,    AdUnit::Interstitial,
                                        AdUnit::Rewarded,       AdUnit::MoreGames, AdUnit::InteractiveIcon};

}  // namespace Velmarin::CrossPromo

template <>
struct System::EnumNames<Velmarin::CrossPromo::AdUnit> {
  using E = Velmarin::CrossPromo::AdUnit;
  // Values are plain numbers, not bits to combine: 3 is Rewarded, not Banner (1) with Interstitial
  // (2).
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::EmbeddedSquare, "EmbeddedSquare"}, {E::Banner, "Banner"},       {E::Interstitial, "Interstitial"},
      {E::Rewarded, "Rewarded"},             {E::MoreGames, "MoreGames"}, {E::InteractiveIcon, "InteractiveIcon"},
  };
};
