#pragma once
// The argument of the in-app-purchase events that concern one store provider.
//
// Naming: the C# name is `Velmarin.InAppPurchases.EventArgs`; it is unrelated to the runtime's
// `System.EventArgs` (which the runtime stand-in does not have), so it is always written with
// its namespace outside this one.

#include <string>

#include "Platform/Runtime/Object.h"

namespace Velmarin::InAppPurchases {

class EventArgs : public System::Object {
 public:
  explicit EventArgs(std::string providerId) : ProviderId(std::move(providerId)) {}
  ~EventArgs() override = default;

  std::string ProviderId;
};

}  // namespace Velmarin::InAppPurchases
