/*
 * Builds the type registry through which test content files name their components, adding a test
 * module to the built-in and engine ones.
 */
#include "tests/Engine/TestComponents.h"

#include "Platform/Engine/EngineTypes.h"
#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Testing {

namespace {

void RegisterTestTypes(System::TypeRegistrar& r) {
  r.Enum<Stance>("Engine.Tests.Stance");
  r.Class<Tuning>("Engine.Tests.Tuning");
  r.Struct<Link>("Engine.Tests.Link");
  r.Class<Walker>("Engine.Tests.Walker").Base<Engine::ScriptBehaviour>();
  r.Class<Counter>("Engine.Tests.Counter").Base<Engine::ScriptBehaviour>();
  // Listener derives from Probe, which is not registered here, so the engine class is given as its
  // base.
  r.Class<Listener>("Engine.Tests.Listener").Base<Engine::ScriptBehaviour>();
}

}  // namespace

const System::TypeRegistry& TestRegistry() {
  static constexpr System::ModuleDefinition modules[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {Engine::ModuleName, &Engine::RegisterTypes},
      {"Engine.Tests", &RegisterTestTypes},
  };
  static const System::TypeRegistry registry(modules);
  return registry;
}

}  // namespace Velmarin::Testing
