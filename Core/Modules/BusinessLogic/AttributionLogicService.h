#pragma once
// Hands the attribution SDK, once at start, the versions of the ads, attribution and facade
// modules as additional data ("ads", "af", "qvsdk"). Ordered after the attribution service.

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/Foundation/Services/CoreService.h"

namespace Velmarin::BusinessLogic {

class AttributionLogicService : public CoreService {
 public:
  // The additional data from the SDK's module list.
  static OrderedMap<std::string> AdditionalData();

 protected:
  void Initialize() override;
  void Deinitialize() override {}
};

}  // namespace Velmarin::BusinessLogic
