#pragma once
// The Android click target (priority 100): opens the ad's store address, or launches the
// promoted app when it is installed, or opens its store page through AndroidStore; then the
// base click (pings unless already clicked). A failure to open is logged and answers false,
// so that the next target (the web target) takes the click.

#include "Core/Modules/CrossPromo/Targets/ClickTarget.h"

namespace Velmarin::CrossPromo {

class ClickTargetAndroid : public ClickTarget {
 public:
  std::int32_t Priority() const override { return 100; }
  [[nodiscard]] System::Threading::Tasks::Task<bool> ExecuteClick(AdUnit adUnit,
                                                                  std::shared_ptr<IAdInfo> adInfo) override;
  [[nodiscard]] System::Threading::Tasks::Task<bool> ExecuteClick(AdUnit adUnit, std::shared_ptr<IAdInfo> adInfo,
                                                                  std::string appId,
                                                                  std::vector<std::string> trackingEndpoints) override;
};

}  // namespace Velmarin::CrossPromo
