#pragma once
// The controller of icon ads: its placement queues (AdUnitControllerBase) for the unit
// AdUnit::InteractiveIcon. The ads it shows are made by the format's own ad class.

#include <string>

#include "Core/Modules/CrossPromo/Queues/AdUnitControllerBase.h"

namespace Velmarin::CrossPromo {

class InteractiveIconsController : public AdUnitControllerBase {
 public:
  explicit InteractiveIconsController(CrossPromoService& service) : AdUnitControllerBase(service) {}

  AdUnit SupportedAdUnit() const override { return AdUnit::InteractiveIcon; }
  std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
};

}  // namespace Velmarin::CrossPromo
