/*
 * Pairs a 32-bit enum with a constexpr table of its value names, held in a System::EnumNames
 * specialization so that code can find the table from the enum type alone.
 */
#pragma once
// The state of a subscription.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::InAppPurchases {

enum class SubscriptionState : std::int32_t {
  Inactive = 0,
  Active = 1,
  FreeTrial = 2,
  OnHold = 3,
  GracePeriod = 4,
};

}  // namespace Velmarin::InAppPurchases

template <>
struct System::EnumNames<Velmarin::InAppPurchases::SubscriptionState> {
  using E = Velmarin::InAppPurchases::SubscriptionState;
  static constexpr bool Flags = false;
  // Nothing ties this table to the enum: a state added above without a row here still compiles,
  // but has no name.
  static constexpr std::pair<E, std::string_view> Values[] = {{E::Inactive, "Inactive"},
                                                              {E::Active, "Active"},
                                                              {E::FreeTrial, "FreeTrial"},
                                                              {E::OnHold, "OnHold"},
                                                              {E::GracePeriod, "GracePeriod"}};
};
