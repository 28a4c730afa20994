#pragma once
// Shortcuts to the format controllers of any ads service. Each gives null when the service
// has no controller for the format or when that controller does not implement the format's
// controller contract. (There is no shortcut for the app-open format.)

#include <memory>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IBannerController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedController.h"

namespace Velmarin::Advertisements {

class AdvertisementsServiceExtensions {
 public:
  AdvertisementsServiceExtensions() = delete;

  static std::shared_ptr<IInterstitialController> GetInterstitialController(IAdvertisementsService& service) {
    return std::dynamic_pointer_cast<IInterstitialController>(service.GetAdUnitController<IInterstitialAdResult>());
  }
  static std::shared_ptr<IRewardedController> GetRewardedController(IAdvertisementsService& service) {
    return std::dynamic_pointer_cast<IRewardedController>(service.GetAdUnitController<IRewardedAdResult>());
  }
  static std::shared_ptr<IBannerController> GetBannerController(IAdvertisementsService& service) {
    return std::dynamic_pointer_cast<IBannerController>(service.GetAdUnitController<IBannerAdResult>());
  }
};

}  // namespace Velmarin::Advertisements
