#pragma once
// The node "inputConfig":
//
//   "inputConfig": { "createEventSystem": true }
//
// - `createEventSystem`: whether the input service creates the kept-alive "Event System"
//   object with the engine's UI event system at start.

#include <string>
#include <string_view>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::Input {

class InputConfig : public Config::ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "inputConfig";
  static constexpr std::string_view DefaultNodeFileName = "Input Config Node";

  std::string Key() const override { return std::string(ConfigKey); }
  bool SupportsGoogleSheets() const override { return false; }

  bool createEventSystem = true;

  static void VisitFields(System::FieldList<InputConfig>& f) {
    f.Public("createEventSystem", &InputConfig::createEventSystem);
  }
};

}  // namespace Velmarin::Input
