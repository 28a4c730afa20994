#pragma once
// The game's types in the type registry, module "Assembly-CSharp": the components that
// content files place (the analytics managers, the event log's test component). The
// program's module list names it after the SDK's modules:
//
//   {GameModule::ModuleName, &GameModule::RegisterTypes},

#include <string_view>

namespace System {
class TypeRegistrar;
}

class GameModule {
 public:
  GameModule() = delete;

  static constexpr std::string_view ModuleName = "Assembly-CSharp";

  static void RegisterTypes(System::TypeRegistrar& r);
};
