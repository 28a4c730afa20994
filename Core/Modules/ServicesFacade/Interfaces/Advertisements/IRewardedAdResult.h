#pragma once
// The result of a show of the rewarded format: whether the user earned the reward.
//
// Declared attributes (type registration): AdUnitNameAttribute("Rewarded").

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdResult.h"

namespace Velmarin::Advertisements {

class IRewardedAdResult : public virtual IAdResult {
 public:
  ~IRewardedAdResult() override = default;

  virtual bool WasRewarded() const = 0;
  virtual void SetWasRewarded(bool value) = 0;
};

}  // namespace Velmarin::Advertisements
