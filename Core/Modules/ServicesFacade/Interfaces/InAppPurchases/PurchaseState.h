/*
 * Defines the states reported by IPurchase::State and the table of their names.
 */
#pragma once
// The state of an in-app purchase.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::InAppPurchases {

enum class PurchaseState : std::int32_t {
  // Zero, so a value-initialized state reads as neither succeeded nor failed.
  Unspecified = 0,
  Succeeded = 1,
  Failed = 2,
  Pending = 3,
};

}  // namespace Velmarin::InAppPurchases

template <>
struct System::EnumNames<Velmarin::InAppPurchases::PurchaseState> {
  using E = Velmarin::InAppPurchases::PurchaseState;
  // Succeeded | Failed would equal Pending, so values are not combined.
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {
      {E::Unspecified, "Unspecified"}, {E::Succeeded, "Succeeded"}, {E::Failed, "Failed"}, {E::Pending, "Pending"}};
};
