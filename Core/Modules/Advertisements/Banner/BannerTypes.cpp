/*
 * Enters the banner settings interface and the banner controller in the runtime type registry
 * under their full names.
 */
#include "Core/Modules/Advertisements/Banner/BannerTypes.h"

#include "Core/Modules/Advertisements/Banner/BannerController.h"
#include "Core/Modules/Advertisements/Banner/IBannerSettingsSource.h"

namespace Velmarin::Advertisements::Banners {

void RegisterBannerTypes(System::TypeRegistrar& r) {
  r.Interface<IBannerSettingsSource>("Velmarin.Advertisements.Banners.IBannerSettingsSource");
  // The base and interfaces repeat the class declaration by hand, so a change there must be made
  // here too.
  r.Class<BannerController>("Velmarin.Advertisements.Banners.BannerController")
      .Base<AdUnitController<IBannerAdResult>>()
      .Implements<IBannerController, IAdEventHandler<FullscreenAdShownEvent>, IAdEventHandler<FullscreenAdHiddenEvent>>();
}

}  // namespace Velmarin::Advertisements::Banners
