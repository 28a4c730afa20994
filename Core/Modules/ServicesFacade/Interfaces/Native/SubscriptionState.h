/*
 * Defines a second subscription enum with its own name table, distinct from the in-app purchases
 * one. The numbers agree, so OnHold is 3 in both, yet C++ needs an explicit cast to go from one
 * type to the other.
 */
#pragma once
// The state of a subscription of the native store, with the values of
// InAppPurchases::SubscriptionState.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Native {

enum class SubscriptionState : std::int32_t {
  Inactive = 0,
  Active = 1,
  FreeTrial = 2,
  OnHold = 3,
  GracePeriod = 4,
};

}  // namespace Velmarin::Native

// Stands at global scope because a System template cannot be specialized from inside
// Velmarin::Native.
template <>
struct System::EnumNames<Velmarin::Native::SubscriptionState> {
  using E = Velmarin::Native::SubscriptionState;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::Inactive, "Inactive"},
                                                              {E::Active, "Active"},
                                                              {E::FreeTrial, "FreeTrial"},
                                                              {E::OnHold, "OnHold"},
                                                              {E::GracePeriod, "GracePeriod"}};
};
