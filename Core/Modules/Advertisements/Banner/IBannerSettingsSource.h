#pragma once
// The banner controller's settings, as a host of the ad-unit controllers may give them; the
// advertisements service's own come from its node "AdvertisementsConfigNode"
// (`bannerRefreshTimeMs`, `destroyBannersOnFocusLost`).

#include "Platform/Runtime/Object.h"

namespace Velmarin::Advertisements::Banners {

struct BannerSettings {
  int bannerRefreshTimeMs = 25000;
  bool destroyBannersOnFocusLost = false;
};

class IBannerSettingsSource : public virtual System::Object {
 public:
  static constexpr int DefaultBannerRefreshTimeMs = 25000;

  ~IBannerSettingsSource() override = default;

  virtual BannerSettings BannerControllerSettings() = 0;
};

}  // namespace Velmarin::Advertisements::Banners
