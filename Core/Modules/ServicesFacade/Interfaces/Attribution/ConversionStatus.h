/*
 * Defines a three-way status and its name table. Zero is Unspecified, so a value-initialized
 * status claims neither success nor failure.
 */
#pragma once
// Whether the attribution SDK delivered the install's conversion data.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Attribution {

enum class ConversionStatus : std::int32_t {
  Unspecified = 0,
  Received = 1,
  Failed = 2,
};

}  // namespace Velmarin::Attribution

// The rows repeat the enumerators by hand, so change both together.
template <>
struct System::EnumNames<Velmarin::Attribution::ConversionStatus> {
  using E = Velmarin::Attribution::ConversionStatus;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Unspecified, "Unspecified"}, {E::Received, "Received"}, {E::Failed, "Failed"}};
};
