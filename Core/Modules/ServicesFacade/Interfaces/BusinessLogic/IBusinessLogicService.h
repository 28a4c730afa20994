#pragma once
// The business logic: turns ad impressions and purchases into revenue events.
//
// Declared attributes (type registration): ServiceIdentifyingTypeAttribute. The contract has
// no failure mark; its implementing class declares
// ServiceInitializationConfigurationAttribute(true), which the core falls back to, so a failed
// start of the business logic fails the core.

#include <memory>
#include <string>

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdImpressionInfo.h"

namespace Velmarin::BusinessLogic {

class IBusinessLogicService : public virtual ICoreService {
 public:
  ~IBusinessLogicService() override = default;

  virtual void TrackCustomAdImpression(std::shared_ptr<Advertisements::IAdImpressionInfo> adImpressionInfo) = 0;
  virtual void TrackCustomPurchase(double revenue, const std::string& currency, const std::string& contentId) = 0;
};

}  // namespace Velmarin::BusinessLogic
