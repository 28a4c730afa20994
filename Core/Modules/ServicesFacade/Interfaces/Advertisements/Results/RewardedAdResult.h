#pragma once
// The result of a rewarded show: as every result, plus whether the reward was earned
// (initially not).

#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Results/AdResultBase.h"

namespace Velmarin::Advertisements {

class RewardedAdResult : public AdResultBase, public virtual IRewardedAdResult {
 public:
  explicit RewardedAdResult(std::string placement) : AdResultBase(std::move(placement)) {}
  ~RewardedAdResult() override = default;

  // "Result: WasSuccess: {1} WasRewarded: {2} Type: {0} Provider: {3}  ".
  std::string ToString() const override;

  bool WasRewarded() const override { return wasRewarded_; }
  void SetWasRewarded(bool value) override { wasRewarded_ = value; }

 private:
  bool wasRewarded_ = false;
};

}  // namespace Velmarin::Advertisements
