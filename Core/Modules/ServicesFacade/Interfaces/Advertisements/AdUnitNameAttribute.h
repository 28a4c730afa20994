#pragma once
// The name of an ad unit, declared on a format's result contract; the ads configuration
// addresses the unit by it ("Rewarded", "Interstitial", "Banner", "AppOpen", ...).

#include <string>

#include "Platform/Runtime/Attribute.h"

namespace Velmarin::Advertisements {

class AdUnitNameAttribute : public System::Attribute {
 public:
  explicit AdUnitNameAttribute(std::string adUnitName) : adUnitName(std::move(adUnitName)) {}
  ~AdUnitNameAttribute() override = default;

  std::string adUnitName;
};

}  // namespace Velmarin::Advertisements
