#pragma once
// The data module (saved game data). A configurable slot of the core without implementation in
// this build; nothing in this build calls it.
//
// Declared attributes (type registration):
//   ServiceTypeKeyAttribute("servicesFacade/servicesConfig/dataServiceType",
//                           "Velmarin.Data.DataService");
//   ServiceInitializationConfigurationAttribute(true).
//
// The module's operations come with an implementation.

#include "Core/Modules/Foundation/Services/ICoreService.h"

namespace Velmarin::Data {

class IDataService : public virtual ICoreService {
 public:
  ~IDataService() override = default;
};

}  // namespace Velmarin::Data
