#pragma once
// One category filter of a logger output: a dotted category (a namespace such as
// "Velmarin.Advertisements", a type within it, or a function of that type), the severities
// it lets through and the lowest priority it accepts.

#include <cstdint>
#include <span>
#include <string>

#include "Core/Modules/Logger/Severity.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::FilteredLogger::Config {

class CategoryConfig {
 public:
  CategoryConfig() = default;
  CategoryConfig(std::string category, Severity logTypeFilter, std::uint32_t minimumPriority = 0,
                 bool readOnlyCategory = false)
      : category(std::move(category)),
        logTypeFilter(logTypeFilter),
        minimumPriority(minimumPriority),
        readOnlyCategory(readOnlyCategory) {}

  // The mask of the true flags: Info for logInfo, Warning for logWarning, Error for logError.
  static Severity EvaluateSeverityFilter(bool logInfo, bool logWarning, bool logError);
  // The same from the three flags in that order (info, warning, error).
  static Severity EvaluateSeverityFilter(std::span<const bool, 3> severityStates);

  std::string category;
  Severity logTypeFilter = EverySeverity;
  std::uint32_t minimumPriority = 0;
  // An editing lock for configuration tools; no effect when logging.
  bool readOnlyCategory = false;

  // The fields as the configuration names them.
  static void VisitFields(System::FieldList<CategoryConfig>& f) {
    f.Public("category", &CategoryConfig::category);
    f.Public("logTypeFilter", &CategoryConfig::logTypeFilter);
    f.Public("minimumPriority", &CategoryConfig::minimumPriority);
    f.Public("readOnlyCategory", &CategoryConfig::readOnlyCategory);
  }
};

}  // namespace Velmarin::FilteredLogger::Config
