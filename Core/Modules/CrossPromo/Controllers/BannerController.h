#pragma once
// The controller of web-view banners: its placement queues (AdUnitControllerBase) for the unit
// AdUnit::Banner. The ads it shows are made by the format's own ad class.

#include <string>

#include "Core/Modules/CrossPromo/Queues/AdUnitControllerBase.h"

namespace Velmarin::CrossPromo {

class BannerController : public AdUnitControllerBase {
 public:
  explicit BannerController(CrossPromoService& service) : AdUnitControllerBase(service) {}

  AdUnit SupportedAdUnit() const override { return AdUnit::Banner; }
  std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
};

}  // namespace Velmarin::CrossPromo
