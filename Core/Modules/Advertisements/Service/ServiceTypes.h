#pragma once
// The type registration of the advertisements service and its configuration, part of the
// advertisements module's RegisterTypes: the unit entry, the node "AdvertisementsConfigNode"
// and the service with its start declarations.

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Advertisements {

void RegisterServiceTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Advertisements
