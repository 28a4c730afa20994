/*
 * Builds the type registries of the configuration tests, each on its first call, and keeps them
 * until the program ends. They differ in where the digest class comes from: the test's own, none,
 * or the generated one. Each function returns the same object every time, so tests may compare
 * registries by address.
 */
#include "tests/Core/Config/ConfigFixture.h"

#include "Core/GeneratedCode/ConfigHash.h"
#include "Core/Modules/EngineToolkit/EngineToolkitTypes.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTypes.h"
#include "Platform/Runtime/TypeRegistrar.h"
#include "tests/Core/Config/ConfigTestTypes.h"

namespace Velmarin::Testing {

namespace {
// TestConfigHash takes the full name of the real digest class, so a lookup by that name finds the
// digest the test sets.
void RegisterDigest(System::TypeRegistrar& r) { r.Class<TestConfigHash>("Velmarin.Data.Config.ConfigHash"); }
}  // namespace

const System::TypeRegistry& BuildRegistry() {
  static const System::ModuleDefinition modules[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {EngineToolkit::ModuleName, &EngineToolkit::RegisterTypes},
      {"Velmarin.ServicesFacade", &Velmarin::Config::RegisterConfigTypes},
      {"Velmarin.Tests.Config", &RegisterConfigTestTypes},
      {"Velmarin.Tests.Build", &RegisterDigest},
  };
  static const System::TypeRegistry registry(modules);
  return registry;
}

const System::TypeRegistry& NoDigestRegistry() {
  static const System::ModuleDefinition modules[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {EngineToolkit::ModuleName, &EngineToolkit::RegisterTypes},
      {"Velmarin.ServicesFacade", &Velmarin::Config::RegisterConfigTypes},
      {"Velmarin.Tests.Config", &RegisterConfigTestTypes},
  };
  static const System::TypeRegistry registry(modules);
  return registry;
}

const System::TypeRegistry& ShippedRegistry() {
  // RegisterDigest is left out here, so TestConfigHash::current has no effect on this registry.
  static const System::ModuleDefinition modules[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {"Velmarin.Tests.Game", &Velmarin::Data::Config::RegisterConfigHash},
  };
  static const System::TypeRegistry registry(modules);
  return registry;
}

}  // namespace Velmarin::Testing
