/*
 * Merges the category lists on the first call and keeps the result, so later edits to the source
 * lists do not show.
 */
#include "Core/Modules/LoggerConfigurator/Legacy/LoggerConfiguratorLegacyConfigNode.h"

namespace Velmarin::FilteredLoggerConfigurator {

const std::vector<FilteredLogger::Config::CategoryConfig>& LoggerConfiguratorLegacyConfigNode::Categories() {
  if (!allCategories_) allCategories_ = MergeCategories(predefinedCategories, customCategories, groupedCategories);
  return *allCategories_;
}

}  // namespace Velmarin::FilteredLoggerConfigurator
