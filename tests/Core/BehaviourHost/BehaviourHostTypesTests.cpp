/*
 * Builds a type registry from the built-in types and the frame host's module, then reads the
 * service's declarations back through reflection: its contract, attributes and base class. No
 * service is created or started, so a failure here points to the registration and not to how the
 * service runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Core/Modules/BehaviourHost/BehaviourHostService.h"
#include "Core/Modules/BehaviourHost/BehaviourHostTypes.h"
#include "Core/Modules/BehaviourHost/HostBehaviour.h"
#include "Core/Modules/Foundation/FormerlyKnownAsAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Platform/Runtime/TypeRegistry.h"

namespace {

using Velmarin::Engine::BehaviourHostService;
using Velmarin::Engine::HostBehaviour;
using Velmarin::Engine::IBehaviourHostService;

TEST(BehaviourHostTypes, TheServiceCarriesItsDeclarations) {
  const System::ModuleDefinition modules[] = {
      {"mscorlib", &System::RegisterBuiltInTypes},
      {Velmarin::Engine::ModuleName, &Velmarin::Engine::RegisterTypes},
  };
  System::TypeRegistry registry(modules);
  const System::Module* module = registry.FindModule(Velmarin::Engine::ModuleName);
  // The lines below dereference the module, so the test stops here if it is not found.
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->GetTypes().size(), 2u);
  // The position is checked as well as the type, so changing the registration order fails the
  // test.
  EXPECT_EQ(module->GetTypes()[0], &System::Type::Of<HostBehaviour>());
  EXPECT_EQ(module->GetTypes()[1], &System::Type::Of<BehaviourHostService>());

  const System::Type& contract = System::Type::Of<IBehaviourHostService>();
  const System::Type& service = System::Type::Of<BehaviourHostService>();
  EXPECT_EQ(service.FullName(), "Velmarin.Engine.BehaviourHostService");
  const auto interfaces = service.GetInterfaces();
  // Types are compared by address, which works because a type is represented by one object.
  EXPECT_NE(std::find(interfaces.begin(), interfaces.end(), &contract), interfaces.end());
  const auto* required = service.GetAttribute<Velmarin::RequiredServicesAttribute>();
  ASSERT_NE(required, nullptr);  // declared, and empty: no dependencies
  EXPECT_TRUE(required->RequiredServicesTypeNames().empty());
  const auto* after = service.GetAttribute<Velmarin::InitializeAfterServicesAttribute>();
  ASSERT_NE(after, nullptr);
  // The predecessor is declared by name only, so it can be read although no logging module is in
  // this registry.
  EXPECT_EQ(after->ServicesTypeNames(), std::vector<std::string>{"Velmarin.Logging.ILoggerConfiguratorService"});
  const auto* former = service.GetAttribute<Velmarin::FormerlyKnownAsAttribute>();
  ASSERT_NE(former, nullptr);
  // The earlier full name is part of the declaration, so renaming the service again has to take
  // this value into account.
  EXPECT_EQ(former->PreviousName, "Velmarin.Engine.BehaviourHost");
  EXPECT_EQ(service.BaseType(), &System::Type::Of<Velmarin::CoreService>());
}

}  // namespace
