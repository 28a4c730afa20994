#pragma once
// The installed-app filter of Android: an app counts as installed when Android's package
// manager has a launch intent for its package. Apps added with `AddToFilter` are treated as
// installed too. A failed query counts as "not installed" (logged), which lets the ad show.

#include <memory>
#include <vector>

#include "Core/Modules/CrossPromo/Filter/AdFilterArgs.h"
#include "Core/Modules/CrossPromo/Filter/IAdFilter.h"

namespace Velmarin::CrossPromo {

class AdFilterAndroid : public virtual IAdFilter {
 public:
  AdFilterAndroid() = default;

  void Initialize() override {}
  void Deinitialize() override {}
  bool CanShowAd(const std::shared_ptr<IAdFilterArgs>&) override { return false; }
  std::optional<std::string> GetIosSchema(const std::shared_ptr<IAdFilterArgs>&) override { return std::nullopt; }
  bool IsTargetAppNotInstalled(const std::shared_ptr<IAdFilterArgs>& args) override;
  void AddToFilter(const std::shared_ptr<IAdFilterArgs>& args) override;

  // The apps added to the filter (compared as AdFilterArgs: bundle id and numeric id).
  std::vector<std::shared_ptr<IAdFilterArgs>> AdditionalFilter;

 private:
  bool InAdditionalFilter(const IAdFilterArgs& args) const;
};

}  // namespace Velmarin::CrossPromo
