#pragma once
// The legacy ads facade (display restrictions, banners, interstitials, More Games, videos). A
// configurable slot of the core without implementation in this build; nothing in this build
// calls it.
//
// Declared attributes (type registration):
//   ServiceTypeKeyAttribute("servicesFacade/servicesConfig/advertsServiceType",
//                           "Velmarin.Advertisements.AdvertsService");
//   ServiceInitializationConfigurationAttribute(true).
//
// Its members DisplayRestrictions, Banners, Interstitials, MoreGames and Videos come with an
// implementation (their types are the legacy facade's own).

#include "Core/Modules/Foundation/Services/ICoreService.h"

namespace Velmarin::Advertisements {

class IAdvertsService : public virtual ICoreService {
 public:
  ~IAdvertsService() override = default;
};

}  // namespace Velmarin::Advertisements
