/*
 * Publishes the release severity mask for concurrent readers and joins the three category sources
 * into one list. A finished read and a remote patch both go through OnDeserialization, which
 * copies the mask into the atomic that TypeFilter() loads.
 */
#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorConfigNode.h"

namespace Velmarin::FilteredLoggerConfigurator {

// typeFilter_ is declared after releaseBuildFilterSettings, so the settings are already
// constructed when it copies their mask.
LoggerConfiguratorConfigNode::LoggerConfiguratorConfigNode() : typeFilter_(releaseBuildFilterSettings.typeFilter) {}
LoggerConfiguratorConfigNode::~LoggerConfiguratorConfigNode() = default;

void LoggerConfiguratorConfigNode::OnDeserialization(System::Object*) {
  typeFilter_.store(CurrentBuildFilterSettings().typeFilter, std::memory_order_release);
}

void LoggerConfiguratorConfigNode::OnContentExternallyUpdated() { OnDeserialization(nullptr); }

const std::vector<FilteredLogger::Config::CategoryConfig>* LoggerConfiguratorConfigNode::Categories() {
  // Concurrent first callers wait for one merge. Category fields changed afterwards do not reach
  // the list.
  std::call_once(allCategoriesOnce_, [this] {
    allCategories = MergeCategories(predefinedCategories, customCategories, groupedCategories);
  });
  return &*allCategories;
}

std::vector<FilteredLogger::Config::CategoryConfig> MergeCategories(const CategoryGroup& predefined,
                                                                    const std::vector<FilteredLogger::Config::CategoryConfig>& custom,
                                                                    const std::vector<CategoryGroup>& grouped) {
  std::vector<FilteredLogger::Config::CategoryConfig> all = predefined.categories;
  all.insert(all.end(), custom.begin(), custom.end());
  for (const CategoryGroup& group : grouped) all.insert(all.end(), group.categories.begin(), group.categories.end());
  return all;
}

}  // namespace Velmarin::FilteredLoggerConfigurator
