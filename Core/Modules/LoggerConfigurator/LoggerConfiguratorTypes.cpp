#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorTypes.h"

#include <string>

#include "Core/Modules/EngineToolkit/Config/JsonConfigNode.h"
#include "Core/Modules/Foundation/FormerlyKnownAsAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceInitializationConfigurationAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceTypeKeyAttribute.h"
#include "Core/Modules/Logger/Config/CategoryConfig.h"
#include "Core/Modules/Logger/LoggerOutputInitializer.h"
#include "Core/Modules/Logger/Output/ConsoleOutput.h"
#include "Core/Modules/Logger/Output/EngineOutput.h"
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorConfigNode.h"
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorOutputLoader.h"
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorService.h"

namespace Velmarin::FilteredLoggerConfigurator {

namespace {

// The configuration fields of CategoryConfig, which declares no VisitFields of its own:
// recorded with the first registration, as the registrar does for VisitFields.
void CategoryConfigFields() {
  using FilteredLogger::Config::CategoryConfig;
  System::Type& type = System::Detail::Mutable(System::Type::Of<CategoryConfig>());
  System::FieldList<CategoryConfig> f(type, type.GetDeclaredField("category") == nullptr);
  f.Public("category", &CategoryConfig::category);
  f.Public("logTypeFilter", &CategoryConfig::logTypeFilter);
  f.Public("minimumPriority", &CategoryConfig::minimumPriority);
  f.Public("readOnlyCategory", &CategoryConfig::readOnlyCategory);
}

}  // namespace

void RegisterFilteredLoggerTypes(System::TypeRegistrar& r) {
  r.Enum<Severity>("Velmarin.FilteredLogger.Severity");
  r.Class<FilteredLogger::Config::CategoryConfig>("Velmarin.FilteredLogger.Config.CategoryConfig");
  CategoryConfigFields();
  r.Class<FilteredLogger::Output::EngineOutput>("Velmarin.FilteredLogger.Output.EngineOutput");
  r.Class<FilteredLogger::Output::ConsoleOutput>("Velmarin.FilteredLogger.Output.ConsoleOutput");
}

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<BuildFilterSettings>("Velmarin.FilteredLoggerConfigurator.BuildFilterSettings");
  r.Class<CategoryGroup>("Velmarin.FilteredLoggerConfigurator.CategoryGroup");
  r.Class<LoggerConfiguratorConfigNode>("Velmarin.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode")
      .Base<Config::JsonConfigNode>();
  r.Class<LoggerOutputConfig>("Velmarin.FilteredLoggerConfigurator.LoggerOutputConfig")
      .Base<LoggerConfiguratorConfigNode>()
      .Obsolete();
  r.Class<LoggerConfiguratorOutputLoader>("Velmarin.FilteredLoggerConfigurator.LoggerConfiguratorOutputLoader");

  r.Interface<Logging::ILoggerConfiguratorService>("Velmarin.Logging.ILoggerConfiguratorService")
      .Extends<ICoreService>()
      .With<ServiceTypeKeyAttribute>(std::string("servicesFacade/servicesConfig/loggerConfiguratorServiceType"),
                                     std::string("Velmarin.FilteredLoggerConfigurator.LoggerConfiguratorService"))
      .With<Initialization::ServiceInitializationConfigurationAttribute>(true);
  r.Interface<Logging::ILoggerConfiguratorModule>("Velmarin.Logging.ILoggerConfiguratorModule")
      .Extends<ICoreService>()
      .Obsolete();
  r.Class<LoggerConfiguratorService>("Velmarin.FilteredLoggerConfigurator.LoggerConfiguratorService")
      .Base<AsyncCoreService>()
      .Implements<Logging::ILoggerConfiguratorService>()
      .With<RequiredServicesAttribute>()
      .With<FormerlyKnownAsAttribute>("FilteredLoggerConfigurator.LoggerConfigurator")
      .With<FormerlyKnownAsAttribute>("FilteredLoggerConfigurator.LoggerConfiguratorService");
}

void RegisterOutputLoader() { FilteredLogger::LoggerOutputInitializer::RegisterLoader<LoggerConfiguratorOutputLoader>(); }

}  // namespace Velmarin::FilteredLoggerConfigurator
