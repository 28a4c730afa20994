#pragma once
// The logger configurator's configuration node: filter settings for release, development
// and editor builds, and the category filters. It is itself the logger's output
// configuration and replaces the built-in output. Read under the key derived from its type
// ("Velmarin.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode,
// Velmarin.FilteredLoggerConfigurator"); remote patches update it in place.
//
// The release settings are the ones in force; the development and editor settings are
// carried but not selected. A patched `typeFilter` applies to the next message: the mask
// that messages read (from any thread) is a copy taken when the node has been read and
// after each remote patch, so a patch never writes a value another thread is reading. Code
// that sets the release mask directly calls OnContentExternallyUpdated() afterwards. The
// output type is read when the logger adds the node. The merged category list is built on
// first request and kept.

#include <atomic>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "Core/Modules/EngineToolkit/Config/JsonConfigNode.h"
#include "Core/Modules/Logger/ILoggerOutputConfig.h"
#include "Core/Modules/LoggerConfigurator/BuildFilterSettings.h"
#include "Core/Modules/LoggerConfigurator/BuildFilterSettingsDrawerAttribute.h"
#include "Core/Modules/LoggerConfigurator/CategoryGroup.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/IDeserializationCallback.h"

namespace Velmarin::FilteredLoggerConfigurator {

class LoggerConfiguratorConfigNode : public Config::JsonConfigNode,
                                     public FilteredLogger::ILoggerOutputConfig,
                                     public virtual System::Runtime::Serialization::IDeserializationCallback {
 public:
  static constexpr std::string_view DefaultNodeFileName = "Logger Config Node";

  LoggerConfiguratorConfigNode();
  ~LoggerConfiguratorConfigNode() override;

  // The predefined categories, then the custom ones, then each group's, built once.
  const std::vector<FilteredLogger::Config::CategoryConfig>* Categories() override;
  // The release mask as of the last read or patch of the node.
  Severity TypeFilter() const override { return typeFilter_.load(std::memory_order_acquire); }
  const System::Type* OutputProviderType() const override { return CurrentBuildFilterSettings().OutputProviderType(); }
  bool DisableBuiltInOutput() const override { return true; }

  const BuildFilterSettings& CurrentBuildFilterSettings() const { return releaseBuildFilterSettings; }

  // Takes the copy of the mask once the fields are read, and after a remote patch.
  void OnDeserialization(System::Object* sender) override;
  void OnContentExternallyUpdated() override;

  BuildFilterSettings releaseBuildFilterSettings{Severity::Warning | Severity::Error, false};
  BuildFilterSettings devBuildFilterSettings;
  BuildFilterSettings editorFilterSettings;
  CategoryGroup predefinedCategories{"Predefined Categories", true};
  std::vector<FilteredLogger::Config::CategoryConfig> customCategories;
  std::vector<CategoryGroup> groupedCategories;

  static void VisitFields(System::FieldList<LoggerConfiguratorConfigNode>& f) {
    f.Public("releaseBuildFilterSettings", &LoggerConfiguratorConfigNode::releaseBuildFilterSettings)
        .With<BuildFilterSettingsDrawerAttribute>("Release Build");
    f.Public("devBuildFilterSettings", &LoggerConfiguratorConfigNode::devBuildFilterSettings)
        .With<BuildFilterSettingsDrawerAttribute>("Development Build");
    f.Public("editorFilterSettings", &LoggerConfiguratorConfigNode::editorFilterSettings)
        .With<BuildFilterSettingsDrawerAttribute>("Editor");
    f.Public("predefinedCategories", &LoggerConfiguratorConfigNode::predefinedCategories);
    f.Public("customCategories", &LoggerConfiguratorConfigNode::customCategories);
    f.Public("groupedCategories", &LoggerConfiguratorConfigNode::groupedCategories);
  }

 private:
  std::optional<std::vector<FilteredLogger::Config::CategoryConfig>> allCategories;
  std::once_flag allCategoriesOnce_;
  std::atomic<Severity> typeFilter_;
};

// The former name of the node; adds nothing (registered as obsolete).
class LoggerOutputConfig : public LoggerConfiguratorConfigNode {};

}  // namespace Velmarin::FilteredLoggerConfigurator
