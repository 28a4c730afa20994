#pragma once
// The store module. A configurable slot of the core without implementation in
// this build; nothing in this build calls it.
//
// Declared attributes (type registration):
//   ServiceTypeKeyAttribute("servicesFacade/servicesConfig/storeServiceType",
//                           "KorraStore.StoreService");
//   ServiceInitializationConfigurationAttribute(true).
//
// The module's operations come with an implementation.

#include "Core/Modules/Foundation/Services/ICoreService.h"

namespace Velmarin::Store {

class IStoreService : public virtual ICoreService {
 public:
  ~IStoreService() override = default;
};

}  // namespace Velmarin::Store
