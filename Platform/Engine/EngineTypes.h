#pragma once
// The engine's types in the type registry, module "Engine.CoreModule": the object and
// component bases, the transform and the math values (with their fields), so that content
// files, serializers and the inspector can name them. Engine components that content
// files place are listed here too.
//
//   static constexpr System::ModuleDefinition modules[] = {
//       {"mscorlib", &System::RegisterBuiltInTypes},
//       {Engine::ModuleName, &Engine::RegisterTypes},
//       ...
//   };

#include <string_view>

namespace System {
class TypeRegistrar;
}

namespace Engine {

inline constexpr std::string_view ModuleName = "Engine.CoreModule";

void RegisterTypes(System::TypeRegistrar& registrar);

}  // namespace Engine
