#pragma once
// The program's modules, in load order: the one list that decides the type registry's order
// (GetAllTypes, GetInheritingTypes, and so the services' start order).
//
// Each module contributes its one `RegisterTypes(System::TypeRegistrar&)` function; the
// program loads the list once at start, before anything asks for types:
//
//   int main() { Velmarin::LoadProgramTypes(); ... }
//
// Header-only on purpose: the executable that includes it links every module it names, so
// no library depends on the modules above it.

#include <span>

#include "Platform/Runtime/TypeRegistry.h"

namespace Velmarin {

inline std::span<const System::ModuleDefinition> ProgramModules() {
  static constexpr System::ModuleDefinition modules[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
  };
  return modules;
}

inline void LoadProgramTypes() { System::TypeRegistry::LoadProgram(ProgramModules()); }

}  // namespace Velmarin
