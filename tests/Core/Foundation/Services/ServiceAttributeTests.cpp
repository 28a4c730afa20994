/*
 * Checks the attributes that declare what a service depends on and how it is configured. The four
 * dependency attributes run through the same typed tests, with NamesOf hiding that each has a
 * differently named accessor. The remaining attributes are plain value holders, so one test
 * compares their fields with the defaults and the constructor arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "Core/Modules/Foundation/FormerlyKnownAsAttribute.h"
#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterModulesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredModulesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceIdentifyingTypeAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceInitializationConfigurationAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceTypeKeyAttribute.h"

namespace {

using Names = std::vector<std::string>;

// The core tells a legacy declaration from its successor by the attribute's type, so the
// two must not be related.
static_assert(!std::is_base_of_v<Velmarin::RequiredServicesAttribute, Velmarin::RequiredModulesAttribute>);
// std::is_base_of looks in one direction only, so each pair is checked both ways round.
static_assert(!std::is_base_of_v<Velmarin::RequiredModulesAttribute, Velmarin::RequiredServicesAttribute>);
static_assert(!std::is_base_of_v<Velmarin::InitializeAfterServicesAttribute, Velmarin::InitializeAfterModulesAttribute>);
static_assert(!std::is_base_of_v<Velmarin::InitializeAfterModulesAttribute, Velmarin::InitializeAfterServicesAttribute>);

// One of these two contracts is registered before an attribute refers to it and the other after,
// so that both orders are covered by one list.
class IRegisteredContract : public virtual Velmarin::ICoreService {};
class ILateRegisteredContract : public virtual Velmarin::ICoreService {};

// The four dependency declarations share their constructor forms; each reads its names
// through its own accessor.
template <class A>
Names NamesOf(const A& attribute) {
  // The discarded branches are not instantiated for a given A, so each accessor has to exist only
  // on its own attribute. A further attribute in DependencyAttributes needs a branch here as well.
  if constexpr (std::is_same_v<A, Velmarin::RequiredServicesAttribute>) return attribute.RequiredServicesTypeNames();
  if constexpr (std::is_same_v<A, Velmarin::InitializeAfterServicesAttribute>) return attribute.ServicesTypeNames();
  if constexpr (std::is_same_v<A, Velmarin::RequiredModulesAttribute>) return attribute.RequiredModulesTypeNames();
  if constexpr (std::is_same_v<A, Velmarin::InitializeAfterModulesAttribute>) return attribute.ModulesTypeNames();
}

template <class A>
class DependencyAttributeTest : public ::testing::Test {};
using DependencyAttributes =
    ::testing::Types<Velmarin::RequiredServicesAttribute, Velmarin::InitializeAfterServicesAttribute,
                     Velmarin::RequiredModulesAttribute, Velmarin::InitializeAfterModulesAttribute>;
// Each TYPED_TEST below is instantiated once per listed type, with the attribute under test
// available as TypeParam.
TYPED_TEST_SUITE(DependencyAttributeTest, DependencyAttributes);

TYPED_TEST(DependencyAttributeTest, ParameterlessFormIsAnEmptyList) {
  EXPECT_TRUE(NamesOf(TypeParam()).empty());
}

TYPED_TEST(DependencyAttributeTest, NamesAreKeptInDeclarationOrder) {
  // IB stands before IA on purpose: a list that was sorted by name would fail here. This line uses
  // the braced form and the next one passes a ready vector.
  EXPECT_EQ(NamesOf(TypeParam({"Velmarin.IB", "Velmarin.IA"})), (Names{"Velmarin.IB", "Velmarin.IA"}));
  EXPECT_EQ(NamesOf(TypeParam(Names{"Velmarin.IC"})), Names{"Velmarin.IC"});
}

TYPED_TEST(DependencyAttributeTest, TypesContributeTheirFullNames) {
  System::Type::Register<IRegisteredContract>("Velmarin.Tests.IRegisteredContract", "Tests");
  // At this point the second type has no registered name yet. The attribute therefore cannot
  // settle its names in the constructor; they have to be looked up when the accessor is called.
  const TypeParam attribute({System::Type::Of<IRegisteredContract>(), System::Type::Of<ILateRegisteredContract>()});
  // A type registered after the declaration was made is read under its registered name.
  System::Type::Register<ILateRegisteredContract>("Velmarin.Tests.ILateRegisteredContract", "Tests");
  // Reading only now, after both registrations, is what makes the second name come out as
  // registered. The order is still that of the declaration.
  EXPECT_EQ(NamesOf(attribute),
            (Names{"Velmarin.Tests.IRegisteredContract", "Velmarin.Tests.ILateRegisteredContract"}));
}

TEST(ServiceAttributes, FieldsHaveTheirDefaultsAndNamedForms) {
  Velmarin::ServiceTypeKeyAttribute key;
  // Both fields start out empty, so a default-constructed key names neither a slot nor a default
  // type.
  EXPECT_TRUE(key.TypeKey.empty());
  EXPECT_TRUE(key.DefaultType.empty());
  Velmarin::ServiceTypeKeyAttribute slot("servicesFacade/servicesConfig/inputServiceType", "Velmarin.Input.InputService");
  EXPECT_EQ(slot.TypeKey, "servicesFacade/servicesConfig/inputServiceType");
  EXPECT_EQ(slot.DefaultType, "Velmarin.Input.InputService");

  // A failing service does not fail the start of the core unless the attribute asks for it with
  // true.
  EXPECT_FALSE(Velmarin::Initialization::ServiceInitializationConfigurationAttribute()
                   .FailCoreInitializationOnServiceInitializationFail);
  EXPECT_TRUE(Velmarin::Initialization::ServiceInitializationConfigurationAttribute(true)
                  .FailCoreInitializationOnServiceInitializationFail);

  EXPECT_EQ(Velmarin::FormerlyKnownAsAttribute("Velmarin.OldName").PreviousName, "Velmarin.OldName");
}

}  // namespace
