#pragma once
// The network's impression target: requests every impression address of the ad, one after
// another (each on a new retrying NetworkHandler, waiting for the end of the previous one);
// true when any address was delivered.

#include "Core/Modules/CrossPromo/Targets/IImpressionTarget.h"

namespace Velmarin::CrossPromo {

class DefaultImpressionTarget : public virtual IImpressionTarget {
 public:
  std::int32_t Priority() const override { return 0; }
  void Initialize() override {}
  void Deinitialize() override {}
  // The ad's own (prepared) impression addresses; empty ones are skipped.
  [[nodiscard]] System::Threading::Tasks::Task<bool> ExecuteImpression(AdUnit adUnit,
                                                                       std::shared_ptr<IAdInfo> adInfo) override;
  // The addresses as given (prepared by the chain).
  [[nodiscard]] System::Threading::Tasks::Task<bool> ExecuteImpression(
      std::shared_ptr<IAdInfo> adInfo, std::vector<std::string> impressionEndpoints) override;
};

}  // namespace Velmarin::CrossPromo
