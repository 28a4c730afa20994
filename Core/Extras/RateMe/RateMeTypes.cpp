/*
 * Registers the Android review service as a core service that implements the review interface,
 * with a required-services attribute given no arguments.
 */
#include "Core/Extras/RateMe/RateMeTypes.h"

#include "Core/Extras/RateMe/AndroidRateMeService.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"

namespace Velmarin::RateMe {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<AndroidRateMeService>("Velmarin.RateMe.AndroidRateMeService")
      .Base<CoreService>()
      .Implements<IRateMeService>()
      .With<RequiredServicesAttribute>();
}

}  // namespace Velmarin::RateMe
