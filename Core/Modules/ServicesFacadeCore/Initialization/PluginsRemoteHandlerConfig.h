#pragma once
// The node "PluginsRemoteHandlerConfig" of the plugins remote-configuration handler: the
// parameter of the plugins configuration that carries the core's patch.

#include <string>
#include <string_view>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::Initialization {

class PluginsRemoteHandlerConfig : public Config::ConfigNode {
 public:
  static constexpr std::string_view DefaultConfigKey = "PluginsRemoteHandlerConfig";
  static constexpr std::string_view DefaultFileName = "Plugins Remote Handler Config Node";
  static constexpr std::string_view DefaultCoreDiffKey = "CORE_CONFIG_DIFF";

  PluginsRemoteHandlerConfig();
  ~PluginsRemoteHandlerConfig() override;

  std::string Key() const override { return std::string(DefaultConfigKey); }

  std::string coreDiffKey{DefaultCoreDiffKey};

  static void VisitFields(System::FieldList<PluginsRemoteHandlerConfig>& f) {
    f.Public("coreDiffKey", &PluginsRemoteHandlerConfig::coreDiffKey);
  }
};

}  // namespace Velmarin::Initialization
