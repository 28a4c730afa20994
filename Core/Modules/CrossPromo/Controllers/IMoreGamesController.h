#pragma once
// The More Games page controller as the waterfall source feeds it: the catalogue page's
// address with one snapshot per product id, and the click target that opens a product.

#include <memory>
#include <optional>
#include <string>

#include "Core/Modules/CrossPromo/Targets/IClickTarget.h"
#include "Core/Modules/CrossPromoInterface/IAdInfo.h"
#include "Core/Modules/Foundation/Data/OrderedMap.h"

namespace Velmarin::CrossPromo {

class IMoreGamesController : public virtual System::Object {
 public:
  ~IMoreGamesController() override = default;
  virtual void SetMoreGamesData(const std::optional<std::string>& contentUrl,
                                const OrderedMap<std::shared_ptr<IAdInfo>>& adInfos) = 0;
  virtual void SetClickTarget(std::shared_ptr<IClickTarget> clickTarget) = 0;
};

}  // namespace Velmarin::CrossPromo
