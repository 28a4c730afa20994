#pragma once
// The controller of the embedded square's video ads: its placement queues (AdUnitControllerBase) for the unit
// AdUnit::EmbeddedSquare. The ads it shows are made by the format's own ad class.

#include <string>

#include "Core/Modules/CrossPromo/Queues/AdUnitControllerBase.h"

namespace Velmarin::CrossPromo {

class EmbeddedSquareController : public AdUnitControllerBase {
 public:
  explicit EmbeddedSquareController(CrossPromoService& service) : AdUnitControllerBase(service) {}

  AdUnit SupportedAdUnit() const override { return AdUnit::EmbeddedSquare; }
  std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
};

}  // namespace Velmarin::CrossPromo
