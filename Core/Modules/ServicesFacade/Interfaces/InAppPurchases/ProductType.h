/*
 * Defines the product kinds and the table that pairs each value with its name for the boxed
 * runtime.
 */
#pragma once
// The kind of an in-app product.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::InAppPurchases {

enum class ProductType : std::int32_t {
  None = 0,
  Consumable = 1,
  NonConsumable = 2,
  Subscription = 3,
};

}  // namespace Velmarin::InAppPurchases

template <>
struct System::EnumNames<Velmarin::InAppPurchases::ProductType> {
  using E = Velmarin::InAppPurchases::ProductType;
  // The values are plain numbers, not bits to combine: Consumable | NonConsumable would be 1 | 2 =
  // 3, which is Subscription.
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::None, "None"},
                                                              {E::Consumable, "Consumable"},
                                                              {E::NonConsumable, "NonConsumable"},
                                                              {E::Subscription, "Subscription"}};
};
