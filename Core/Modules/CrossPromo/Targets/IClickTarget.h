#pragma once
// A handler of clicks: opens the promoted app (store, app, web page) and reports the click.
// The service makes every concrete type of the registry at its start and runs them from the
// highest `Priority` down.

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/CrossPromoInterface/AdUnit.h"
#include "Core/Modules/CrossPromoInterface/IAdInfo.h"
#include "Platform/Runtime/Tasks/Task.h"

namespace Velmarin::CrossPromo {

class IClickTarget : public virtual System::Object {
 public:
  ~IClickTarget() override = default;
  virtual std::int32_t Priority() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  [[nodiscard]] virtual System::Threading::Tasks::Task<bool> ExecuteClick(AdUnit adUnit,
                                                                          std::shared_ptr<IAdInfo> adInfo) = 0;
  [[nodiscard]] virtual System::Threading::Tasks::Task<bool> ExecuteClick(
      AdUnit adUnit, std::shared_ptr<IAdInfo> adInfo, std::string appId, std::vector<std::string> trackingEndpoints) = 0;
};

}  // namespace Velmarin::CrossPromo
