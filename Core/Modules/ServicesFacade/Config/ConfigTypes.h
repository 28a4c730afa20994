#pragma once
// The configuration's types, registered by the services facade's module registration:
//
//   void RegisterTypes(System::TypeRegistrar& r) { ...; Velmarin::Config::RegisterConfigTypes(r); ... }

#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Config {

void RegisterConfigTypes(System::TypeRegistrar& r);

}  // namespace Velmarin::Config
