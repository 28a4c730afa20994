#pragma once
// The base of the format controllers: one placement queue per placement, filled by the
// waterfall source (`SetWaterfallsData`), the availability test and the advance after a
// shown ad. A placement without a queue falls back to the controller's default placement.
//
// The formats derive from it and make their ads in `GetAdForPlacement` (none here).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromo/Queues/AdQueue.h"
#include "Core/Modules/CrossPromo/Queues/IAdUnitController.h"
#include "Core/Modules/CrossPromoInterface/AdUnit.h"
#include "Core/Modules/Foundation/Data/OrderedMap.h"

namespace Velmarin::CrossPromo {

class AdUnitControllerBase : public virtual IAdUnitController {
 public:
  explicit AdUnitControllerBase(CrossPromoService& service) : service_(service) {}
  ~AdUnitControllerBase() override = default;

  bool IsAvailable() const override { return isAvailable_; }
  void Initialize() override {}
  void Deinitialize() override {}
  virtual AdUnit SupportedAdUnit() const = 0;
  virtual std::string DefaultPlacement() const = 0;
  std::shared_ptr<IAd> GetAdForPlacement(const std::optional<std::string>&) override { return nullptr; }
  void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) override;
  bool IsAdAvailableForPlacement(const std::optional<std::string>& placement) final;
  void AdvanceQueue(const std::optional<std::string>& placement) final;

  // The queue of the placement, else of the default placement; null when neither exists.
  std::shared_ptr<AdQueue> FindQueue(const std::optional<std::string>& placement) const;
  const OrderedMap<std::shared_ptr<AdQueue>>& Queues() const { return queues; }

 protected:
  // The unit's configured default placement ("default" without a configuration).
  std::string ConfiguredDefaultPlacement() const;

  CrossPromoService& service_;
  OrderedMap<std::shared_ptr<AdQueue>> queues;
  bool isAvailable_ = false;
};

}  // namespace Velmarin::CrossPromo
