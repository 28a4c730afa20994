#pragma once
// A format controller of the cross-promotion service: its placement queues, filled by the
// waterfall source, and the ads it makes from them. (The ads layer has controllers of its
// own; this is CrossPromo::IAdUnitController.)

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromoInterface/IAd.h"
#include "Core/Modules/CrossPromoInterface/WaterfallEntry.h"

namespace Velmarin::CrossPromo {

class IAdUnitController : public virtual System::Object {
 public:
  ~IAdUnitController() override = default;
  virtual bool IsAvailable() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual std::shared_ptr<IAd> GetAdForPlacement(const std::optional<std::string>& placement) = 0;
  virtual void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) = 0;
  virtual bool IsAdAvailableForPlacement(const std::optional<std::string>& placement) = 0;
  virtual void AdvanceQueue(const std::optional<std::string>& placement) = 0;
};

}  // namespace Velmarin::CrossPromo
