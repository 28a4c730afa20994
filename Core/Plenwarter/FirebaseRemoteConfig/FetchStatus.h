/*
 * Gives the states of a fetch fixed 32-bit numbers and lists their names for the runtime's enum
 * support.
 */
#pragma once
// The state of one remote-configuration fetch.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Firebase {

enum class FetchStatus : std::int32_t { Ready = 0, Running = 1, Success = 2, Fail = 3 };

}  // namespace Velmarin::Firebase

template <>
struct System::EnumNames<Velmarin::Firebase::FetchStatus> {
  using E = Velmarin::Firebase::FetchStatus;
  static constexpr bool Flags = false;
  // A state added to the enum needs its name here too.
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Ready, "Ready"}, {E::Running, "Running"}, {E::Success, "Success"}, {E::Fail, "Fail"}};
};
