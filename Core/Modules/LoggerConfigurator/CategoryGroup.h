#pragma once
// A named group of category filters. The two flags are locks for configuration-editing
// tools; they have no effect at run time.

#include <string>
#include <vector>

#include "Core/Modules/Logger/Config/CategoryConfig.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::FilteredLoggerConfigurator {

class CategoryGroup {
 public:
  CategoryGroup() = default;
  explicit CategoryGroup(std::string name) : disableNameChanges(true), name(std::move(name)) {}
  CategoryGroup(std::string name, bool disableCategoriesChanges)
      : disableNameChanges(true), disableCategoriesChanges(disableCategoriesChanges), name(std::move(name)) {}

  bool DisableNameChanges() const { return disableNameChanges; }
  bool DisableCategoriesChanges() const { return disableCategoriesChanges; }

  bool disableNameChanges = false;
  bool disableCategoriesChanges = false;
  std::string name{"New Group"};
  std::vector<FilteredLogger::Config::CategoryConfig> categories;

  static void VisitFields(System::FieldList<CategoryGroup>& f) {
    f.NonPublic("disableNameChanges", &CategoryGroup::disableNameChanges);
    f.NonPublic("disableCategoriesChanges", &CategoryGroup::disableCategoriesChanges);
    f.Public("name", &CategoryGroup::name);
    f.Public("categories", &CategoryGroup::categories);
  }
};

// The merged category list of a configurator node: the predefined group's categories, then
// the custom ones, then each group's in order.
std::vector<FilteredLogger::Config::CategoryConfig> MergeCategories(const CategoryGroup& predefined,
                                                                    const std::vector<FilteredLogger::Config::CategoryConfig>& custom,
                                                                    const std::vector<CategoryGroup>& grouped);

}  // namespace Velmarin::FilteredLoggerConfigurator
