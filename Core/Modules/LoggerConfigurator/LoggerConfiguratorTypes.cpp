/*
 * Describes the module's types to the runtime's registrar under their full names and, in a
 * separate step, adds the configurator's loader to the logger. The registered strings tie to text
 * elsewhere: the node's configuration key contains its type name, and the service contract names
 * its implementing class as a string. Changing a C++ class name leaves these bindings alone, while
 * changing a string breaks them.
 */
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorTypes.h"

#include <string>

#include "Core/Modules/EngineToolkit/Config/JsonConfigNode.h"
#include "Core/Modules/Foundation/FormerlyKnownAsAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceInitializationConfigurationAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceTypeKeyAttribute.h"
#include "Core/Modules/Logger/LoggerOutputInitializer.h"
#include "Core/Modules/LoggerConfigurator/Legacy/LoggerConfiguratorLegacyConfigNode.h"
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorConfigNode.h"
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorOutputLoader.h"
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorService.h"
#include "Platform/Engine/ScriptBehaviour.h"

namespace Velmarin::FilteredLoggerConfigurator {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<BuildFilterSettings>("Velmarin.FilteredLoggerConfigurator.BuildFilterSettings");
  r.Class<CategoryGroup>("Velmarin.FilteredLoggerConfigurator.CategoryGroup");
  // The node is read under a key made of this name and the module name, so both have to stay as
  // they are.
  r.Class<LoggerConfiguratorConfigNode>("Velmarin.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode")
      .Base<Config::JsonConfigNode>();
  r.Class<LoggerOutputConfig>("Velmarin.FilteredLoggerConfigurator.LoggerOutputConfig")
      .Base<LoggerConfiguratorConfigNode>()
      .Obsolete();
  r.Class<LoggerConfiguratorLegacyConfigNode>("Velmarin.FilteredLoggerConfigurator.LoggerConfiguratorLegacyConfigNode")
      .Base<::Engine::ScriptBehaviour>();
  r.Class<LoggerConfiguratorOutputLoader>("Velmarin.FilteredLoggerConfigurator.LoggerConfiguratorOutputLoader");

  // The second string has to equal the name LoggerConfiguratorService is registered under below;
  // the compiler does not check the match.
  r.Interface<Logging::ILoggerConfiguratorService>("Velmarin.Logging.ILoggerConfiguratorService")
      .Extends<ICoreService>()
      .With<ServiceTypeKeyAttribute>(std::string("servicesFacade/servicesConfig/loggerConfiguratorServiceType"),
                                     std::string("Velmarin.FilteredLoggerConfigurator.LoggerConfiguratorService"))
      .With<Initialization::ServiceInitializationConfigurationAttribute>(true);
  // Registered as obsolete; no class in this function implements it.
  r.Interface<Logging::ILoggerConfiguratorModule>("Velmarin.Logging.ILoggerConfiguratorModule")
      .Extends<ICoreService>()
      .Obsolete();
  // The empty attribute declares no required services. Both former names lack the Velmarin prefix,
  // and the second differs from the current name in nothing else.
  r.Class<LoggerConfiguratorService>("Velmarin.FilteredLoggerConfigurator.LoggerConfiguratorService")
      .Base<AsyncCoreService>()
      .Implements<Logging::ILoggerConfiguratorService>()
      .With<RequiredServicesAttribute>()
      .With<FormerlyKnownAsAttribute>("FilteredLoggerConfigurator.LoggerConfigurator")
      .With<FormerlyKnownAsAttribute>("FilteredLoggerConfigurator.LoggerConfiguratorService");
}

// RegisterTypes only makes the loader's type known; without this call the logger would not get the
// configurator's node.
void RegisterOutputLoader() { FilteredLogger::LoggerOutputInitializer::RegisterLoader<LoggerConfiguratorOutputLoader>(); }

}  // namespace Velmarin::FilteredLoggerConfigurator
