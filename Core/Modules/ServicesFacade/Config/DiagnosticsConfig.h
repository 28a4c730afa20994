#pragma once
// The configuration node of the diagnostics switch (Velmarin::Exceptions), under the key
// "diagnostics". The switch reads the subtree directly; the node gives the setting its
// place, its default and its editor asset.

#include <string>
#include <string_view>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::Config {

class DiagnosticsConfig : public ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "diagnostics";
  static constexpr std::string_view DefaultFileName = "Diagnostics Config Node";

  DiagnosticsConfig();
  ~DiagnosticsConfig() override;

  std::string Key() const override { return std::string(ConfigKey); }
  bool SupportsGoogleSheets() const override { return false; }

  // Whether errors handed to Exceptions::Throw are raised.
  bool throwExceptions = true;

  static void VisitFields(System::FieldList<DiagnosticsConfig>& f) {
    f.Public("throwExceptions", &DiagnosticsConfig::throwExceptions);
  }
};

}  // namespace Velmarin::Config
