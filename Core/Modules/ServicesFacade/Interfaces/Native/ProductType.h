#pragma once
// The kind of a product of the native store: the twin of InAppPurchases::ProductType, with
// its own spelling of Nonconsumable.

#include <cstdint>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Boxed.h"

namespace Velmarin::Native {

enum class ProductType : std::int32_t {
  None = 0,
  Consumable = 1,
  Nonconsumable = 2,
  Subscription = 3,
};

}  // namespace Velmarin::Native

template <>
struct System::EnumNames<Velmarin::Native::ProductType> {
  using E = Velmarin::Native::ProductType;
  static constexpr bool Flags = false;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::None, "None"},
                                                              {E::Consumable, "Consumable"},
                                                              {E::Nonconsumable, "Nonconsumable"},
                                                              {E::Subscription, "Subscription"}};
};
