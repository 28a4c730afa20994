#pragma once
// The controller of the embedded square's video ads: its placement queues (AdUnitControllerBase)
// for the unit AdUnit::EmbeddedSquare. A square is made from the queue's next ready element with
// its video downloaded; the queue moves on with the square's impression, not here.

#include <memory>
#include <string>

#include "Core/Modules/CrossPromo/Queues/AdUnitControllerBase.h"

namespace Velmarin::CrossPromo {

class EmbeddedSquareController : public AdUnitControllerBase,
                                 public std::enable_shared_from_this<EmbeddedSquareController> {
 public:
  explicit EmbeddedSquareController(CrossPromoService& service) : AdUnitControllerBase(service) {}

  AdUnit SupportedAdUnit() const override { return AdUnit::EmbeddedSquare; }
  std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
  std::shared_ptr<IAd> GetAdForPlacement(const std::optional<std::string>& placement) override;

  CrossPromoService& Service() const { return service_; }
};

}  // namespace Velmarin::CrossPromo
