/*
 * Hands the type registrar the module's config node, its abstract and Android services and its
 * consent view, each under a dotted name and tied to its base or interface.
 */
#include "Core/Extras/AdvertisingId/AdvertisingIdTypes.h"

#include "Core/Extras/AdvertisingId/AdvertisingIdConfigNode.h"
#include "Core/Extras/AdvertisingId/AdvertisingIdentifierConsentView.h"
#include "Core/Extras/AdvertisingId/AndroidAdvertisingIdService.h"

namespace Velmarin::AdvertisingId {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<AdvertisingIdConfigNode>("Velmarin.AdvertisingId.AdvertisingIdConfigNode").Base<Config::ConfigNode>();
  // No dependency declaration: the container starts it after every configurable slot.
  r.Class<AdvertisingIdService>("Velmarin.AdvertisingId.AdvertisingIdService")
      .Abstract()
      .Base<CoreService>()
      .Implements<IAdvertisingIdService>();
  // The service interface is declared on the abstract entry above, so this concrete class names
  // just that base.
  r.Class<AndroidAdvertisingIdService>("Velmarin.AdvertisingId.AndroidAdvertisingIdService").Base<AdvertisingIdService>();
  r.Class<AdvertisingIdentifierConsentView>("Velmarin.AdvertisingId.AdvertisingIdentifierConsentView")
      .Implements<Privacy::IConsentView>();
}

}  // namespace Velmarin::AdvertisingId
