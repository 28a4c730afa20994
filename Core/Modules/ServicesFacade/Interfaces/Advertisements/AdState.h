/*
 * Defines the ad states with fixed numbers and gives the runtime their text names through a
 * specialization of System::EnumNames.
 */
#pragma once
// The state of every ad provider and ad-unit controller.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Advertisements {

// A value-initialized AdState is PreInitialization, because that is 0; Default is a separate state
// with the number 10.
enum class AdState : std::int32_t {
  PreInitialization = 0,
  Preparing = 1,
  PrepareFailed = 2,
  Ready = 3,
  WillShow = 4,
  Showing = 5,
  ShowFailed = 6,
  Clicked = 7,
  Hidden = 8,
  Finished = 9,
  Default = 10,
};

}  // namespace Velmarin::Advertisements

// Stands outside the Velmarin namespace because a specialization of a System template cannot be
// declared inside it.
template <>
struct System::EnumNames<Velmarin::Advertisements::AdState> {
  using E = Velmarin::Advertisements::AdState;
  // The states exclude one another and are not bits: Preparing | PrepareFailed would be 1 | 2 = 3,
  // which is Ready.
  static constexpr bool Flags = false;
  // A new state needs its pair here as well, since the names are listed by hand.
  static constexpr std::pair<E, std::string_view> Values[] = {{E::PreInitialization, "PreInitialization"},
                                                              {E::Preparing, "Preparing"},
                                                              {E::PrepareFailed, "PrepareFailed"},
                                                              {E::Ready, "Ready"},
                                                              {E::WillShow, "WillShow"},
                                                              {E::Showing, "Showing"},
                                                              {E::ShowFailed, "ShowFailed"},
                                                              {E::Clicked, "Clicked"},
                                                              {E::Hidden, "Hidden"},
                                                              {E::Finished, "Finished"},
                                                              {E::Default, "Default"}};
};
