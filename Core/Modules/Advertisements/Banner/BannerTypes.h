#pragma once
// The type registration of the banner controller, part of the advertisements module's
// RegisterTypes (after the controller definitions it derives from).

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Advertisements::Banners {

void RegisterBannerTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Advertisements::Banners
