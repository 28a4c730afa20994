#include "Core/Modules/LoggerConfigurator/LoggerConfiguratorConfigNode.h"

namespace Velmarin::FilteredLoggerConfigurator {

LoggerConfiguratorConfigNode::LoggerConfiguratorConfigNode() : typeFilter_(releaseBuildFilterSettings.typeFilter) {}
LoggerConfiguratorConfigNode::~LoggerConfiguratorConfigNode() = default;

void LoggerConfiguratorConfigNode::OnDeserialization(System::Object*) {
  typeFilter_.store(CurrentBuildFilterSettings().typeFilter, std::memory_order_release);
}

void LoggerConfiguratorConfigNode::OnContentExternallyUpdated() { OnDeserialization(nullptr); }

const std::vector<FilteredLogger::Config::CategoryConfig>* LoggerConfiguratorConfigNode::Categories() {
  std::call_once(allCategoriesOnce_, [this] {
    std::vector<FilteredLogger::Config::CategoryConfig> all = predefinedCategories.categories;
    all.insert(all.end(), customCategories.begin(), customCategories.end());
    for (const CategoryGroup& group : groupedCategories)
      all.insert(all.end(), group.categories.begin(), group.categories.end());
    allCategories = std::move(all);
  });
  return &*allCategories;
}

}  // namespace Velmarin::FilteredLoggerConfigurator
