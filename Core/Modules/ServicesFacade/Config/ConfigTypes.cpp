/*
 * Registers the two configuration classes with the runtime's type registrar, each under its
 * namespaced text name and with its base class.
 */
#include "Core/Modules/ServicesFacade/Config/ConfigTypes.h"

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Core/Modules/ServicesFacade/Config/DiagnosticsConfig.h"

namespace Velmarin::Config {

void RegisterConfigTypes(System::TypeRegistrar& r) {
  // The root derives from PropertyTree, whereas the diagnostics entry is a ConfigNode.
  r.Class<Config>("Velmarin.Config.Config").Base<PropertyTree>();
  r.Class<DiagnosticsConfig>("Velmarin.Config.DiagnosticsConfig").Base<ConfigNode>();
}

}  // namespace Velmarin::Config
