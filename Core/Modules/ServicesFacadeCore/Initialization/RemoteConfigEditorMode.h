/*
 * Defines the editor's remote-configuration choice and gives the runtime the text name of each
 * value.
 */
#pragma once
// Which remote configuration the editor's play mode uses; read by nothing on the device.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Firebase {

// The numbers are fixed explicitly, so reordering the entries does not change what a stored number
// means.
enum class RemoteConfigEditorMode : std::int32_t {
  Disabled = 0,
  UseAndroidConfiguration = 1,
  UseWebglConfiguration = 2,
  UseIosConfiguration = 3,
};

}  // namespace Velmarin::Firebase

template <>
struct System::EnumNames<Velmarin::Firebase::RemoteConfigEditorMode> {
  using E = Velmarin::Firebase::RemoteConfigEditorMode;
  // The values are alternatives, not bits: 3 is UseIosConfiguration, not UseAndroidConfiguration
  // (1) combined with UseWebglConfiguration (2).
  static constexpr bool Flags = false;
  // This table is written by hand, so a value added to the enum needs its own pair here.
  static constexpr std::pair<E, std::string_view> Values[] = {{E::Disabled, "Disabled"},
                                                              {E::UseAndroidConfiguration, "UseAndroidConfiguration"},
                                                              {E::UseWebglConfiguration, "UseWebglConfiguration"},
                                                              {E::UseIosConfiguration, "UseIosConfiguration"}};
};
