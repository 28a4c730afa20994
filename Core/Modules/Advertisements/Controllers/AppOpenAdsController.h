#pragma once
// The ad-unit controller of app-open ads ("Velmarin.Advertisements.AppOpenAdsController"): an
// AdUnitController<IAppOpenAdResult> that keeps a placement (none at first; nothing in the
// program sets it). This build has no app-open provider, so every preparation ends at once
// with "No providers were found." and PrepareFailed, without retry.

#include <optional>
#include <string>

#include "Core/Modules/Advertisements/Controllers/AdUnitController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAppOpenAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAppOpenAdsController.h"

namespace Velmarin::Advertisements {

class AppOpenAdsController : public AdUnitController<IAppOpenAdResult>, public virtual IAppOpenAdsController {
 public:
  AppOpenAdsController();
  ~AppOpenAdsController() override;

  // The stored placement; empty while none is set.
  std::string Placement() const override { return placement_.value_or(std::string()); }
  void SetPlacement(const std::string& placement) override { placement_ = placement; }

 private:
  std::optional<std::string> placement_;
};

}  // namespace Velmarin::Advertisements
