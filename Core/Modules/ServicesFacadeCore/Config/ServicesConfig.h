#pragma once
// The implementation type names of the core's configurable service slots, under
// "servicesFacade/servicesConfig". Each text is the full type name of the slot's service; an
// empty text leaves the slot to its contract's default type.
//
// The core reads the slot paths through the configuration tree (ServiceTypeKeyAttribute's
// `TypeKey`), not through this object: the four slots whose paths end in
// "activityModuleType", "uiModuleType", "behaviourHostServiceType" and "inputServiceType"
// have no field here and are read the same way.

#include <string>

#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::Config {

class ServicesConfig : public virtual System::Object {
 public:
  ServicesConfig() = default;
  ~ServicesConfig() override = default;

  std::string assetsServiceType;
  std::string advertsServiceType;
  std::string audioServiceType;
  std::string dataServiceType;
  std::string localizationServiceType;
  std::string loggerConfiguratorServiceType;
  std::string pluginsServiceType;
  std::string stateServiceType;
  std::string storeServiceType;
  std::string dateTimeServiceType;

  static void VisitFields(System::FieldList<ServicesConfig>& f) {
    f.Public("assetsServiceType", &ServicesConfig::assetsServiceType);
    f.Public("advertsServiceType", &ServicesConfig::advertsServiceType);
    f.Public("audioServiceType", &ServicesConfig::audioServiceType);
    f.Public("dataServiceType", &ServicesConfig::dataServiceType);
    f.Public("localizationServiceType", &ServicesConfig::localizationServiceType);
    f.Public("loggerConfiguratorServiceType", &ServicesConfig::loggerConfiguratorServiceType);
    f.Public("pluginsServiceType", &ServicesConfig::pluginsServiceType);
    f.Public("stateServiceType", &ServicesConfig::stateServiceType);
    f.Public("storeServiceType", &ServicesConfig::storeServiceType);
    f.Public("dateTimeServiceType", &ServicesConfig::dateTimeServiceType);
  }
};

}  // namespace Velmarin::Config
