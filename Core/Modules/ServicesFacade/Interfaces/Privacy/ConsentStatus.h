/*
 * Defines the consent outcomes and their texts.
 */
#pragma once
// The status of one consent.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Privacy {

// A value-initialized status is Unknown. Compare with Granted explicitly: a non-zero test would
// also accept Denied (2) and Unavailable (3).
enum class ConsentStatus : std::int32_t {
  Unknown = 0,
  Granted = 1,
  Denied = 2,
  Unavailable = 3,
};

}  // namespace Velmarin::Privacy

template <>
struct System::EnumNames<Velmarin::Privacy::ConsentStatus> {
  using E = Velmarin::Privacy::ConsentStatus;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Unknown, "Unknown"}, {E::Granted, "Granted"}, {E::Denied, "Denied"}, {E::Unavailable, "Unavailable"}};
};
