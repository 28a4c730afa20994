#pragma once
// The logger configurator's settings in the earlier scheme: an engine data asset (a
// component of a content file) instead of a configuration node. It carries the same six
// settings with the same defaults, the same merged category list and the same selection of
// the release settings, plus `imported` (whether its values were moved into the node) and
// `useThisConfig`. Nothing reads it at run time: the node of the configuration decides.

#include <optional>
#include <string_view>
#include <vector>

#include "Core/Modules/LoggerConfigurator/BuildFilterSettings.h"
#include "Core/Modules/LoggerConfigurator/CategoryGroup.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::FilteredLoggerConfigurator {

class LoggerConfiguratorLegacyConfigNode : public ::Engine::ScriptBehaviour {
 public:
  static constexpr std::string_view DefaultNodeFileName = "Logger Config Node";

  // The predefined categories, then the custom ones, then each group's, built once.
  const std::vector<FilteredLogger::Config::CategoryConfig>& Categories();
  const BuildFilterSettings& CurrentBuildFilterSettings() const { return releaseBuildFilterSettings; }

  bool imported = false;
  bool useThisConfig = true;
  BuildFilterSettings releaseBuildFilterSettings{Severity::Warning | Severity::Error, false};
  BuildFilterSettings devBuildFilterSettings;
  BuildFilterSettings editorFilterSettings;
  CategoryGroup predefinedCategories{"Predefined Categories", true};
  std::vector<FilteredLogger::Config::CategoryConfig> customCategories;
  std::vector<CategoryGroup> groupedCategories;

  static void VisitFields(System::FieldList<LoggerConfiguratorLegacyConfigNode>& f) {
    f.Public("imported", &LoggerConfiguratorLegacyConfigNode::imported);
    f.Public("useThisConfig", &LoggerConfiguratorLegacyConfigNode::useThisConfig);
    f.Public("releaseBuildFilterSettings", &LoggerConfiguratorLegacyConfigNode::releaseBuildFilterSettings);
    f.Public("devBuildFilterSettings", &LoggerConfiguratorLegacyConfigNode::devBuildFilterSettings);
    f.Public("editorFilterSettings", &LoggerConfiguratorLegacyConfigNode::editorFilterSettings);
    f.Public("predefinedCategories", &LoggerConfiguratorLegacyConfigNode::predefinedCategories);
    f.Public("customCategories", &LoggerConfiguratorLegacyConfigNode::customCategories);
    f.Public("groupedCategories", &LoggerConfiguratorLegacyConfigNode::groupedCategories);
  }

 private:
  std::optional<std::vector<FilteredLogger::Config::CategoryConfig>> allCategories_;
};

}  // namespace Velmarin::FilteredLoggerConfigurator
