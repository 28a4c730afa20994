#pragma once
// A handler of impressions: reports that an ad was seen. The service makes every concrete
// type of the registry at its start, sorted by descending `Priority`.

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromoInterface/AdUnit.h"
#include "Core/Modules/CrossPromoInterface/IAdInfo.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace Velmarin::CrossPromo {

class IImpressionTarget : public virtual System::Object {
 public:
  ~IImpressionTarget() override = default;
  virtual std::int32_t Priority() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  [[nodiscard]] virtual System::Threading::Tasks::Task<bool> ExecuteImpression(AdUnit adUnit,
                                                                               std::shared_ptr<IAdInfo> adInfo) = 0;
  [[nodiscard]] virtual System::Threading::Tasks::Task<bool> ExecuteImpression(
      std::shared_ptr<IAdInfo> adInfo, std::vector<std::string> impressionEndpoints) = 0;
};

}  // namespace Velmarin::CrossPromo
