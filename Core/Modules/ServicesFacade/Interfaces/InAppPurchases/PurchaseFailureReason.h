/*
 * Lists the failure reasons a purchase can report through IPurchase::FailureReason, with a table
 * that pairs each value with its name.
 */
#pragma once
// Why an in-app purchase failed.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::InAppPurchases {

enum class PurchaseFailureReason : std::int32_t {
  // Zero is the value-initialized state, so a reason that was never set reads as None.
  None = 0,
  PurchasingUnavailable = 1,
  ProductNotConfigured = 2,
  AlreadyOwned = 3,
  UserCancelled = 4,
  ValidationFailed = 5,
  ConsumeFailed = 6,
};

}  // namespace Velmarin::InAppPurchases

template <>
struct System::EnumNames<Velmarin::InAppPurchases::PurchaseFailureReason> {
  using E = Velmarin::InAppPurchases::PurchaseFailureReason;
  // These are alternatives, not bits: 1 | 2 = 3 would turn two reasons into AlreadyOwned.
  static constexpr bool Flags = false;
  // Written by hand, so a new enumerator needs its own row; the compiler does not compare this
  // table with the enum.
  static constexpr std::pair<E, std::string_view> Values[] = {{E::None, "None"},
                                                              {E::PurchasingUnavailable, "PurchasingUnavailable"},
                                                              {E::ProductNotConfigured, "ProductNotConfigured"},
                                                              {E::AlreadyOwned, "AlreadyOwned"},
                                                              {E::UserCancelled, "UserCancelled"},
                                                              {E::ValidationFailed, "ValidationFailed"},
                                                              {E::ConsumeFailed, "ConsumeFailed"}};
};
