#pragma once
// The filter settings of one kind of build: the output type to create (by full type name),
// its severity mask and whether the logger derives categories from the caller.

#include <string>
#include <string_view>

#include "Core/Modules/Logger/Severity.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::FilteredLoggerConfigurator {

class BuildFilterSettings {
 public:
  static constexpr std::string_view DefaultOutputType = "Velmarin.FilteredLogger.Output.EngineOutput";

  BuildFilterSettings() = default;
  BuildFilterSettings(Severity customFilter, bool autogenerateCategories)
      : typeFilter(customFilter), autogenerateCategories(autogenerateCategories) {}

  // `outputType` resolved through the type registry, former names included; null when it
  // names no known type.
  const System::Type* OutputProviderType() const;
  void SetOutputProviderType(const System::Type& type) { outputType = type.FullName(); }

  std::string outputType{DefaultOutputType};
  Severity typeFilter = FilteredLogger::EverySeverity;
  bool autogenerateCategories = true;

  static void VisitFields(System::FieldList<BuildFilterSettings>& f) {
    f.Public("outputType", &BuildFilterSettings::outputType);
    f.Public("typeFilter", &BuildFilterSettings::typeFilter);
    f.Public("autogenerateCategories", &BuildFilterSettings::autogenerateCategories);
  }
};

}  // namespace Velmarin::FilteredLoggerConfigurator
