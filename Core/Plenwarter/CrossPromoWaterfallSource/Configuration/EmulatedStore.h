/*
 * Lists the stores whose platform string can replace the detected one in GetPlatformID, where
 * GooglePlay gives "android", AmazonApps "amazon" and SamsungGalaxy "samsung".
 */
#pragma once
// The store a debug build may pretend to be installed from.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::CrossPromo::WaterfallSource {

enum class EmulatedStore : std::int32_t { GooglePlay = 0, AmazonApps = 1, SamsungGalaxy = 2 };

}  // namespace Velmarin::CrossPromo::WaterfallSource

template <>
struct System::EnumNames<Velmarin::CrossPromo::WaterfallSource::EmulatedStore> {
  using E = Velmarin::CrossPromo::WaterfallSource::EmulatedStore;
  // The values count 0, 1, 2 and are not bits, so they cannot be combined.
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::GooglePlay, "GooglePlay"}, {E::AmazonApps, "AmazonApps"}, {E::SamsungGalaxy, "SamsungGalaxy"}};
};
