#pragma once
// The source of the current date and time. A configurable slot of the core without
// implementation in this build and without default type.
//
// Declared attributes (type registration):
//   ServiceTypeKeyAttribute("servicesFacade/servicesConfig/dateTimeServiceType", "") (no
//                           default type);
//   ServiceInitializationConfigurationAttribute(false).
//   No locator property of the core.
//
// `Current` is a system-clock time point, the stand-in for the runtime's date-time until the
// runtime has one.

#include <chrono>

#include "Core/Modules/Foundation/Services/ICoreService.h"

namespace Velmarin {

class IDateTimeProviderService : public virtual ICoreService {
 public:
  ~IDateTimeProviderService() override = default;

  virtual std::chrono::system_clock::time_point Current() const = 0;
};

}  // namespace Velmarin
