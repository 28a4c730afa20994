/*
 * Tests finding types by current and former names, listing them, asking about their inheritance
 * and structure, and creating instances from them. ReflectionUtility answers from one registry
 * shared by the whole process; the fixture selects the samples before each test and the program's
 * registry afterwards, and several tests put a small registry of their own in between. Failures
 * show up in different ways: some give null or an empty instance, some write an error that
 * LogCapture catches, and some raise. For the errors that go through Exceptions, a process-wide
 * switch decides between logging and raising.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "App/ProgramModules.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/FormerlyKnownAsAttribute.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtilityIgnoredAssemblies.h"
#include "Platform/Runtime/Activator.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/Reflection/SampleTypes.h"
#include "tests/Support/LogCapture.h"

namespace {

using Engine::LogType;
using System::Boxed;
using System::Type;
using Velmarin::Exceptions;
using Velmarin::Utility::ReflectionUtility;
using namespace Velmarin::Tests;

// Answers from the sample modules; the switch of Exceptions::Throw is off unless a test turns it on.
class ReflectionUtilityTest : public ::testing::Test {
 protected:
  // Both settings are static, so each test sets them anew instead of trusting what ran before. The
  // former-name test adds names and yet expects exactly two at its start; when it is repeated in
  // one process it depends on this call discarding the earlier additions.
  void SetUp() override {
    ReflectionUtility::UseRegistry(SampleRegistry());
    Exceptions::SetThrowExceptions(false);
  }
  // GoogleTest runs this even when a fatal assertion has ended the test early, so neither the
  // raising switch nor a test's own registry carries over.
  void TearDown() override {
    Exceptions::SetThrowExceptions(false);
    ReflectionUtility::UseProgramRegistry();
  }

  // Compares addresses, not names, so an open generic type and its closed forms count as different
  // types. The list is kept in one variable so that begin and end belong to the same range.
  static bool Listed(const Type& type) {
    const auto all = ReflectionUtility::GetAllTypes();
    return std::find(all.begin(), all.end(), &type) != all.end();
  }
};

TEST_F(ReflectionUtilityTest, CacheListsModulesInLoadOrderWithoutIgnoredOnes) {
  const auto all = ReflectionUtility::GetAllTypes();
  // Stops the test before the first three entries are indexed.
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0], &Type::Of<Color>());
  EXPECT_EQ(all[1], &Type::Of<Vector2>());
  EXPECT_EQ(all[2], &Type::Of<IShape>());
  EXPECT_EQ(all.back(), &Type::Of<RenamedElement>());
  // The runtime's module is ignored; closed generic forms are never listed.
  EXPECT_FALSE(Listed(Type::Of<std::string>()));
  // The open form is listed under the name "Selector`1" and checked on the next line;
  // Selector<int> is known as a type but is missing from the list.
  EXPECT_FALSE(Listed(Type::Of<Selector<int>>()));
  EXPECT_TRUE(Listed(*ReflectionUtility::GetType("Velmarin.Tests.Selector`1")));
  const auto ignored = Velmarin::Utility::ReflectionUtilityIgnoredAssemblies::IgnoredAssemblies();
  EXPECT_NE(std::find(ignored.begin(), ignored.end(), "mscorlib"), ignored.end());
}

// Types and registration functions for a registry of three modules: one on the ignore list, one
// that fails, and one that loads after the failure.
class IgnoredModuleType : public System::Object {};
void RegisterIgnoredModule(System::TypeRegistrar& r) { r.Class<IgnoredModuleType>("Velmarin.Tests.IgnoredModuleType"); }
class AfterBrokenType : public System::Object {};
// Throws before registering anything; the text "broken" has to reappear in the logged error.
void RegisterBrokenModule(System::TypeRegistrar&) { throw std::runtime_error("broken"); }
void RegisterAfterBroken(System::TypeRegistrar& r) { r.Class<AfterBrokenType>("Velmarin.Tests.AfterBrokenType"); }

// One type remains out of three modules. The ignored module gives none, the broken one is reported
// and skipped, and the failure does not stop the module after it.
TEST_F(ReflectionUtilityTest, IgnoredAndBrokenModulesAreLeftOut) {
  const System::ModuleDefinition modules[] = {
      {"GoogleTest", &RegisterIgnoredModule},
      {"Velmarin.Tests.Broken", &RegisterBrokenModule},
      {"Velmarin.Tests.AfterBroken", &RegisterAfterBroken},
  };
  const System::TypeRegistry registry(modules);
  ReflectionUtility::UseRegistry(registry);
  // Capturing begins only after the registry has been built and selected, yet the error is caught:
  // it is logged when the types are first asked for.
  Velmarin::Testing::LogCapture log;
  EXPECT_EQ(ReflectionUtility::GetAllTypes().size(), 1u);
  EXPECT_EQ(ReflectionUtility::GetType("Velmarin.Tests.AfterBrokenType"), &Type::Of<AfterBrokenType>());
  EXPECT_EQ(ReflectionUtility::GetType("Velmarin.Tests.IgnoredModuleType"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Types of module 'Velmarin.Tests.Broken' cannot be listed: broken"));
}

// A load order and the type that has to win under it.
struct DuplicateCase {
  bool firstLoadsFirst;
  const Type& expected;
};

// Both modules register a type with the same full name. Running both orders shows that the load
// order decides and not the module name. The loser is missing from the list as well as from the
// lookup, hence a size of 1.
TEST_F(ReflectionUtilityTest, TwoModulesWithOneFullNameTheFirstLoadedWins) {
  const DuplicateCase cases[] = {{true, Type::Of<DuplicateA>()}, {false, Type::Of<DuplicateB>()}};
  for (const auto& c : cases) {
    // Uses the C++ type name for the trace, because the registered full name is the same in both
    // rows.
    SCOPED_TRACE(c.expected.Id().name());
    const System::ModuleDefinition first{"Velmarin.Tests.First", &RegisterFirstDuplicate};
    const System::ModuleDefinition second{"Velmarin.Tests.Second", &RegisterSecondDuplicate};
    const System::ModuleDefinition modules[] = {c.firstLoadsFirst ? first : second, c.firstLoadsFirst ? second : first};
    const System::TypeRegistry registry(modules);
    ReflectionUtility::UseRegistry(registry);
    EXPECT_EQ(ReflectionUtility::GetType("Velmarin.Tests.Duplicate"), &c.expected);
    ASSERT_EQ(ReflectionUtility::GetAllTypes().size(), 1u);
    EXPECT_EQ(ReflectionUtility::GetAllTypes()[0], &c.expected);
  }
}

TEST_F(ReflectionUtilityTest, GetTypeByFullNameOrThePlatformLookup) {
  const Type* found = nullptr;
  EXPECT_TRUE(ReflectionUtility::TryGetType("Velmarin.Tests.Circle", found));
  EXPECT_EQ(found, &Type::Of<Circle>());
  // This type sits in the ignored runtime module and is not in the list, so it is found by the
  // platform lookup that follows the search of the listed types.
  EXPECT_EQ(ReflectionUtility::GetType("System.String"), &Type::Of<std::string>());
  EXPECT_EQ(ReflectionUtility::GetType("Velmarin.Tests.Circle, Velmarin.Tests.Samples"), &Type::Of<Circle>());
  // The variable still points to Circle from the call above; a failed search must reset it to
  // null, not leave the old answer in place.
  EXPECT_FALSE(ReflectionUtility::TryGetType("Velmarin.Tests.Nothing", found));
  EXPECT_EQ(found, nullptr);
  // Former names are not known to GetType.
  EXPECT_EQ(ReflectionUtility::GetType("Velmarin.Tests.OldElement"), nullptr);
}

TEST_F(ReflectionUtilityTest, StripRemovesVersionCultureAndKeyParts) {
  // A version needs four numbers with one character between each pair, so at least seven
  // characters. "1.0" is too short and stays. "12345678" fits as 1, 3, 5 and 78, with 2, 4 and 6
  // read as separators. A part is matched together with its leading comma and space, so
  // ",Culture=neutral" without the space stays, and so do unknown parts such as Custom. Parts
  // inside the brackets of a generic argument are removed too.
  const std::pair<std::string, std::string> cases[] = {
      {"A.B, Mod, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null", "A.B, Mod"},
      {"System.Collections.Generic.List`1[[A.B, Mod, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]], mscorlib, "
       "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089",
       "System.Collections.Generic.List`1[[A.B, Mod]], mscorlib"},
      {"A.B, Mod, Version=1.0", "A.B, Mod, Version=1.0"},          // a version has four numbers
      {"A.B, Mod, Version=12345678", "A.B, Mod"},                   // the separators match any character
      {"A.B, Mod, Version=1-2-3-4", "A.B, Mod"},
      {"A.B, Mod, Culture=", "A.B, Mod"},
      {"A.B, Mod, PublicKeyToken=b77a5c561934e089, Custom=1", "A.B, Mod, Custom=1"},
      {"A.B,Culture=neutral", "A.B,Culture=neutral"},
      {"A.B, Mod", "A.B, Mod"},
      {"", ""},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(ReflectionUtility::StripAssemblyFullyQualifiedTypeName(input), expected);
  }
}

// A type name as stored data might spell it, and the type it must lead to; null means that no type
// may be found.
struct ResolveCase {
  std::string name;
  const Type* expected;
};

TEST_F(ReflectionUtilityTest, ResolvesCurrentAndFormerNames) {
  const Type* element = &Type::Of<RenamedElement>();
  // A list of a class type corresponds to a vector of shared pointers, while the list of
  // System.Int32 in the table corresponds to a vector of plain values.
  const Type* list = &Type::Of<std::vector<std::shared_ptr<RenamedElement>>>();
  // A former name works alone or with the module that holds the type now, and version, culture and
  // key parts make no difference. With another module, as in "Elsewhere", it gives none. An array
  // suffix is carried over: "OldElement[]" becomes the array of the renamed type. The list of
  // NewElement resolves without a module after its brackets because no name in it is outdated; the
  // next test shows the same form failing with a former name.
  const ResolveCase cases[] = {
      {"", nullptr},
      {"Velmarin.Tests.Circle", &Type::Of<Circle>()},
      {"Velmarin.Tests.Circle, Velmarin.Tests.Samples, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null", &Type::Of<Circle>()},
      {"Velmarin.Tests.NewElement", element},
      {"Velmarin.Tests.OldElement", element},
      {"Velmarin.Tests.OldElement, Velmarin.Tests.Renamed", element},
      {"Velmarin.Tests.OldElement, Velmarin.Tests.Renamed, Version=2.1.0.0", element},
      {"Velmarin.Tests.OldElement, Velmarin.Tests.Renamed, Version=2.1.0.0, Culture=neutral, PublicKeyToken=f00dfeedf00dfeed",
       element},
      {"Velmarin.Tests.OldElement, Velmarin.Tests.Renamed, Culture=neutral", element},
      {"Velmarin.Tests.OldElement, Velmarin.Tests.Elsewhere", nullptr},
      {"Velmarin.Tests.OldElement[], Velmarin.Tests.Renamed", &Type::Of<System::Array<std::shared_ptr<RenamedElement>>>()},
      // A list whose element was renamed: the element through its former name, the list rebuilt around it.
      {"System.Collections.Generic.List`1[[Velmarin.Tests.OldElement, Velmarin.Tests.Renamed]], mscorlib", list},
      {"System.Collections.Generic.List`1[[Velmarin.Tests.OldElement, Velmarin.Tests.Renamed, Version=1.0.0.0, "
       "Culture=neutral, PublicKeyToken=null]], mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089",
       list},
      {"System.Collections.Generic.List`1[[Velmarin.Tests.NewElement, Velmarin.Tests.Renamed]]", list},
      {"System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib", &Type::Of<std::vector<int>>()},
      {"Velmarin.Tests.Nothing", nullptr},
      {"Velmarin.Tests.Nothing, Velmarin.Tests.Samples", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames(c.name), c.expected);
  }
}

TEST_F(ReflectionUtilityTest, GenericNameWithoutModuleThatResolvesToNothing) {
  // The outer list has no module after its closing brackets. The direct lookup fails because of
  // the former element name, and rebuilding the generic name then requires the missing module.
  const std::string name = "System.Collections.Generic.List`1[[Velmarin.Tests.OldElement, Velmarin.Tests.Renamed]]";
  const std::string message = "Invalid type name exception for type '" + name +
                              "'. Generic types names are required to have assembly name specified";
  {
    // The inner block ends the capture before the second half, which expects the same message as
    // an exception.
    Velmarin::Testing::LogCapture log;
    EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames(name), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Exception has not been thrown! " + message));
  }
  // The same call now raises instead of logging and returning null. TearDown turns the switch off
  // again, also when an assertion fails.
  Exceptions::SetThrowExceptions(true);
  try {
    ReflectionUtility::GetTypeIncludingFormerNames(name);
    FAIL() << "not raised";
  } catch (const System::TypeLoadException& e) {
    EXPECT_EQ(e.Message(), message);
  }
}

// Each call gives null, but for different reasons, and the log tells some of them apart. One
// capture covers the whole test, so the searched texts name the type concerned.
TEST_F(ReflectionUtilityTest, GenericNamesThatCannotBeRebuiltGiveNone) {
  Velmarin::Testing::LogCapture log;
  // A generic type that no longer exists: rebuilding its name comes back to the same name.
  EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Velmarin.Tests.Gone`1[[System.String, mscorlib]], Velmarin.Tests.Kinds"),
            nullptr);
  // A list form that the program never uses.
  EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames(
                "System.Collections.Generic.List`1[[Velmarin.Tests.Circle, Velmarin.Tests.Samples]], mscorlib"),
            nullptr);
  // The generic type itself exists here; its argument does not, and the error names the argument
  // and not the list.
  EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("System.Collections.Generic.List`1[[Velmarin.Tests.Nothing, X]], mscorlib"),
            nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "Unknown type 'Velmarin.Tests.Nothing, X' while resolving generic type."));
  // Arguments must stand in double brackets, each with its module. With single brackets the name
  // is split into the type with its module and the argument text, and both parts appear in the
  // message.
  EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Velmarin.Tests.Gone`1[System.String], Velmarin.Tests.Kinds"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error,
                           "Invalid generic arguments format for type 'Velmarin.Tests.Gone, Velmarin.Tests.Kinds'. Passed "
                           "arguments string was: '`1[System.String]'"));
}

TEST_F(ReflectionUtilityTest, FormerNameMapAndAdditions) {
  const auto& map = ReflectionUtility::FormerTypeNamesMap();
  // One renamed type makes two entries, its former name with and without the module. Both lead to
  // the current name with its module.
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map.at("Velmarin.Tests.OldElement, Velmarin.Tests.Renamed"), "Velmarin.Tests.NewElement, Velmarin.Tests.Renamed");
  EXPECT_EQ(map.at("Velmarin.Tests.OldElement"), "Velmarin.Tests.NewElement, Velmarin.Tests.Renamed");

  ReflectionUtility::AddFormerTypeName(Type::Of<Circle>(), "Velmarin.Tests.Round");
  // The version part is removed before the name is kept, as the next line shows; otherwise the
  // entry would differ from those built from the registry.
  ReflectionUtility::AddFormerTypeName("Velmarin.Tests.Square, Velmarin.Tests.Samples, Version=1.0.0.0", "Velmarin.Tests.Box");
  EXPECT_EQ(ReflectionUtility::FormerTypeNamesMap().at("Velmarin.Tests.Box"), "Velmarin.Tests.Square, Velmarin.Tests.Samples");
  EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Velmarin.Tests.Round"), &Type::Of<Circle>());
  // A former name that is already taken raises an error here, and the earlier entry stays, so
  // "Round" still means Circle. When two types claim one name by attribute, the second is logged
  // and ignored instead, as the test after this one shows.
  EXPECT_THROW(ReflectionUtility::AddFormerTypeName(Type::Of<Square>(), "Velmarin.Tests.Round"), System::ArgumentException);
  EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Velmarin.Tests.Round"), &Type::Of<Circle>());
}

class FirstClaimant : public System::Object {};
class SecondClaimant : public System::Object {};
// Both types carry the same former name. The order of these two lines decides which of them keeps
// it.
void RegisterClaimants(System::TypeRegistrar& r) {
  r.Class<FirstClaimant>("Velmarin.Tests.FirstClaimant").With<Velmarin::FormerlyKnownAsAttribute>("Velmarin.Tests.Legacy");
  r.Class<SecondClaimant>("Velmarin.Tests.SecondClaimant").With<Velmarin::FormerlyKnownAsAttribute>("Velmarin.Tests.Legacy");
}

TEST_F(ReflectionUtilityTest, APreviousNameClaimedTwiceStaysWithTheFirstType) {
  const System::ModuleDefinition modules[] = {{"Velmarin.Tests.Claimants", &RegisterClaimants}};
  const System::TypeRegistry registry(modules);
  ReflectionUtility::UseRegistry(registry);
  Velmarin::Testing::LogCapture log;
  // The lookup succeeds despite the conflict. It is also the first query after the capture began,
  // and the conflict is logged by the time it returns.
  EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Velmarin.Tests.Legacy"), &Type::Of<FirstClaimant>());
  EXPECT_TRUE(log.Contains(LogType::Error,
                           "The former type name 'Velmarin.Tests.Legacy' of 'Velmarin.Tests.SecondClaimant, "
                           "Velmarin.Tests.Claimants' is already the former name of 'Velmarin.Tests.FirstClaimant, "
                           "Velmarin.Tests.Claimants'; it is ignored."));
}

// The flags and exclusions of one query with the types expected from it. The order of the expected
// list matters, because whole vectors are compared.
struct InheritingCase {
  bool includeAbstract;
  bool includeInterfaces;
  std::vector<const Type*> excluding;
  bool includeBaseType;
  std::vector<const Type*> expected;
};

TEST_F(ReflectionUtilityTest, InheritingTypesByFlags) {
  const Type* service = &Type::Of<IService>();
  const Type* extended = &Type::Of<IExtendedService>();
  const Type* base = &Type::Of<ServiceBase>();
  const Type* plain = &Type::Of<PlainService>();
  const Type* both = &Type::Of<ExtendedService>();
  // Interfaces count as abstract, so IExtendedService appears only when both flags are set. An
  // excluded type takes its descendants with it: without IExtendedService the ExtendedService
  // class is gone too, and without ServiceBase both concrete services are, which leaves only the
  // interface. The base type itself is listed only on request, and then first.
  const InheritingCase cases[] = {
      {false, false, {}, false, {plain, both}},
      {true, false, {}, false, {base, plain, both}},
      {false, true, {}, false, {plain, both}},  // interfaces count as abstract
      {true, true, {}, false, {extended, base, plain, both}},
      {true, true, {}, true, {service, extended, base, plain, both}},
      {false, false, {extended}, false, {plain}},
      {true, true, {base}, false, {extended}},
  };
  for (const auto& c : cases) {
    // The three flags print as digits, so "110 excluding 0" means abstract types and interfaces
    // without the base type.
    SCOPED_TRACE(std::to_string(c.includeAbstract) + std::to_string(c.includeInterfaces) + std::to_string(c.includeBaseType) +
                 " excluding " + std::to_string(c.excluding.size()));
    // A null module searches all listed modules.
    EXPECT_EQ(ReflectionUtility::GetInheritingTypes(*service, c.includeAbstract, c.includeInterfaces, nullptr, c.excluding,
                                                    c.includeBaseType)
                  .ToVector(),
              c.expected);
  }
  // The short form behaves like the first row of the table: concrete types only.
  EXPECT_EQ(ReflectionUtility::GetInheritingTypes<IService>().ToVector(), (std::vector<const Type*>{plain, both}));
  const System::Module* samples = SampleRegistry().FindModule("Velmarin.Tests.Samples");
  ASSERT_NE(samples, nullptr);
  // With a module given, only types from that module count. The services are registered elsewhere,
  // so nothing is found even with both flags on.
  EXPECT_TRUE(ReflectionUtility::GetInheritingTypes(*service, true, true, samples).ToVector().empty());
  EXPECT_EQ(ReflectionUtility::GetInheritingTypes(Type::Of<IShape>(), false, false, samples).ToVector(),
            (std::vector<const Type*>{&Type::Of<Circle>(), &Type::Of<Square>()}));
}

TEST_F(ReflectionUtilityTest, InheritsOrImplementsWithOpenGenericBases) {
  // Open generic types are fetched by name, since a C++ template without arguments has no type
  // that Type::Of could take.
  const Type& selector = *ReflectionUtility::GetType("Velmarin.Tests.Selector`1");
  const Type& iselector = *ReflectionUtility::GetType("Velmarin.Tests.ISelector`1");
  struct Case {
    const Type& checkedType;
    const Type& baseType;
    bool expected;
  };
  // An open generic class matches when the type or one of its base classes is a closed form of it:
  // DerivedSelector<int> reaches Selector<int>, whose definition is Selector`1. The closed form
  // therefore matches its own definition. Open interfaces are not searched in this way, while the
  // closed ISelector<int> matches by assignability. The last two rows swap their operands to show
  // that direction matters.
  const Case cases[] = {
      {Type::Of<IntSelector>(), selector, true},
      {Type::Of<DerivedSelector<int>>(), selector, true},
      {Type::Of<Selector<int>>(), selector, true},
      {Type::Of<DerivedSelector<int>>(), Type::Of<Selector<int>>(), true},
      {Type::Of<IntSelector>(), iselector, false},  // an open interface: only by assignability
      {Type::Of<IntSelector>(), Type::Of<ISelector<int>>(), true},
      {Type::Of<Unrelated>(), selector, false},
      {Type::Of<System::Object>(), selector, false},
      {Type::Of<PlainService>(), Type::Of<IService>(), true},
      {Type::Of<IService>(), Type::Of<PlainService>(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.checkedType.FullName() + " : " + c.baseType.FullName());
    EXPECT_EQ(ReflectionUtility::InheritsOrImplements(c.checkedType, c.baseType), c.expected);
  }
}

TEST_F(ReflectionUtilityTest, CreatesInstancesByTypeAndName) {
  EXPECT_EQ(ReflectionUtility::CreateInstance("Velmarin.Tests.Circle").GetType(), &Type::Of<Circle>());
  EXPECT_EQ(ReflectionUtility::CreateInstance("Velmarin.Tests.OldElement").GetType(), &Type::Of<RenamedElement>());
  // An unknown name gives an empty instance, and so does a null type; neither raises an error.
  EXPECT_FALSE(ReflectionUtility::CreateInstance("Velmarin.Tests.Nothing"));
  // The cast selects the overload for a type pointer; a bare nullptr could also be meant as a
  // name.
  EXPECT_FALSE(ReflectionUtility::CreateInstance(static_cast<const Type*>(nullptr)));
  EXPECT_NE(ReflectionUtility::CreateInstance<Square>(), nullptr);

  // The arguments are matched with a constructor by their types and order; the table of the next
  // test passes the same two values swapped and finds none.
  const Boxed textAndCount[] = {Boxed("hi"), Boxed(3)};
  auto greeting = ReflectionUtility::CreateInstance(&Type::Of<Greeting>(), textAndCount).As<Greeting>();
  ASSERT_NE(greeting, nullptr);
  EXPECT_EQ(greeting->text, "hi");
  EXPECT_EQ(greeting->count, 3);

  auto service = std::make_shared<PlainService>();
  // The boxed object is a PlainService while Greeting holds it as an IService, so a derived object
  // has to be accepted for the parameter. The address check below shows that it is shared and not
  // copied.
  const Boxed withService[] = {Boxed(service)};
  greeting = ReflectionUtility::CreateInstance<Greeting>(withService);
  ASSERT_NE(greeting, nullptr);
  EXPECT_EQ(greeting->service.get(), static_cast<IService*>(service.get()));
}

// These errors are raised even though the fixture has turned the switch of Exceptions off, unlike
// the name errors above, which are only logged then.
TEST_F(ReflectionUtilityTest, TypesThatCannotBeCreated) {
  const Boxed swapped[] = {Boxed(3), Boxed("hi")};
  struct Case {
    const Type* type;
    std::span<const Boxed> arguments;
    std::string message;
  };
  const Case cases[] = {
      {&Type::Of<ServiceBase>(), {}, "Cannot create an abstract class."},
      {&Type::Of<IService>(), {}, "Cannot create an instance of an interface."},
      {&Type::Of<Hidden>(), {}, "No parameterless constructor defined for this object."},
      {ReflectionUtility::GetType("Velmarin.Tests.DerivedSelector`1"), {},
       "Cannot create an instance of Velmarin.Tests.DerivedSelector`1 because Type.ContainsGenericParameters is true."},
      {&Type::Of<Greeting>(), swapped, "Constructor on type 'Velmarin.Tests.Greeting' not found."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      ReflectionUtility::CreateInstance(c.type, c.arguments);
      // Records the failure without leaving the loop, so the remaining rows still run.
      ADD_FAILURE() << "created";
    } catch (const System::MissingMethodException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// A root marked as an engine asset and a class derived from it. The seed shows which constructor
// ran: 0 without arguments, the given number otherwise.
class AssetRoot : public System::Object {};
class Asset : public AssetRoot {
 public:
  Asset() = default;
  explicit Asset(int seed) : seed(seed) {}
  int seed = 0;
};
void RegisterAssets(System::TypeRegistrar& r) {
  r.Class<AssetRoot>("Velmarin.Tests.AssetRoot").ScriptableAssetRoot();
  r.Class<Asset>("Velmarin.Tests.Asset").Base<AssetRoot>().Constructor<int>();
}

// ReflectionUtility drops the arguments for asset types, so the seed stays 0 although 5 is passed.
// Activator, called directly with the same argument, uses the int constructor and gives 5. Only
// the root is marked at registration, and Asset inherits the quality through its base.
TEST_F(ReflectionUtilityTest, EngineAssetsAreCreatedWithoutArguments) {
  const System::ModuleDefinition modules[] = {{"Velmarin.Tests.Assets", &RegisterAssets}};
  const System::TypeRegistry registry(modules);
  ReflectionUtility::UseRegistry(registry);
  EXPECT_TRUE(Type::Of<Asset>().IsScriptableAsset());
  EXPECT_FALSE(Type::Of<Circle>().IsScriptableAsset());
  const Boxed seed[] = {Boxed(5)};
  auto asset = ReflectionUtility::CreateInstance(&Type::Of<Asset>(), seed).As<Asset>();
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->seed, 0);
  EXPECT_EQ(System::Activator::CreateInstance(Type::Of<Asset>(), seed).As<Asset>()->seed, 5);
}

TEST_F(ReflectionUtilityTest, CreationByDataChecksTheKindBeforeConstructing) {
  Velmarin::Testing::LogCapture log;
  // The counter is static and may already have been raised by other tests, so only the difference
  // from this value is checked.
  const int before = Counted::created;
  EXPECT_EQ(ReflectionUtility::CreateInstanceOf<IService>("Velmarin.Tests.Counted"), nullptr);
  // The type is compared with the requested interface before anything is constructed, so a name
  // taken from data cannot run the constructor of an unfitting type.
  EXPECT_EQ(Counted::created, before);
  EXPECT_TRUE(log.Contains(LogType::Error,
                           "Cannot create an instance of 'Velmarin.Tests.Counted, Velmarin.Tests.Kinds' as "
                           "'Velmarin.Tests.IService': the type neither is, derives from nor implements it."));

  EXPECT_NE(ReflectionUtility::CreateInstanceOf<IService>("Velmarin.Tests.PlainService"), nullptr);
  EXPECT_NE(ReflectionUtility::CreateInstanceOf<RenamedElement>("Velmarin.Tests.OldElement"), nullptr);
  EXPECT_NE(ReflectionUtility::CreateInstanceOf<Counted>(&Type::Of<Counted>()), nullptr);
  // Just one object was made in the whole test: the refused request added none and the fitting one
  // added one.
  EXPECT_EQ(Counted::created, before + 1);
  // The refusal above left an error in the log. After clearing it, a count of 0 shows that an
  // unknown name gives an empty instance without any message.
  log.Clear();
  EXPECT_FALSE(ReflectionUtility::CreateInstanceOf(Type::Of<IService>(), "Velmarin.Tests.Nothing"));
  EXPECT_EQ(log.Count(), 0u);
}

// Value types give a zeroed or default object. Classes, strings and a null type give an empty
// instance, since their default is a null reference; this holds for strings although C++ keeps
// them by value.
TEST_F(ReflectionUtilityTest, DefaultValues) {
  EXPECT_FALSE(ReflectionUtility::GetDefaultValue(nullptr));
  EXPECT_FALSE(ReflectionUtility::GetDefaultValue(&Type::Of<Circle>()));
  EXPECT_FALSE(ReflectionUtility::GetDefaultValue(&Type::Of<std::string>()));
  EXPECT_EQ(*ReflectionUtility::GetDefaultValue(&Type::Of<int>()).As<int>(), 0);
  EXPECT_EQ(*ReflectionUtility::GetDefaultValue(&Type::Of<Vector2>()).As<Vector2>(), Vector2{});
  EXPECT_EQ(ReflectionUtility::GetDefaultValue(&Type::Of<Color>()).Value().Box().ToString(), "Red");

  struct Case {
    const Type* type;
    std::string message;
    bool hasInner;
  };
  // Three value types without a retrievable default: one is not public, one is still an open
  // generic form, and void fails only when its creation is tried. Just the last carries an inner
  // exception, since the first two are refused before any attempt.
  const Case cases[] = {
      {&Type::Of<InternalPoint>(),
       "The supplied value type <Velmarin.Tests.InternalPoint> is not a publicly-visible type, so the default value cannot "
       "be retrieved",
       false},
      {&Type::GenericDefinition("System.Nullable`1", "mscorlib"),
       "The supplied value type <System.Nullable`1> contains generic parameters, so the default value cannot be retrieved", false},
      {&Type::Of<void>(),
       "The Activator.CreateInstance method could not create a default instance of the supplied value type <System.Void> "
       "(Inner Exception message: \"No parameterless constructor defined for this object.\")",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type->FullName());
    try {
      ReflectionUtility::GetDefaultValue(c.type);
      ADD_FAILURE() << "no error";
    } catch (const System::ArgumentException& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(e.InnerException() != nullptr, c.hasInner);
    }
  }
}

TEST_F(ReflectionUtilityTest, ListArrayAndDictionaryStructure) {
  struct Case {
    const Type* type;
    bool listOrArray;
    bool dictionary;
    const Type* element;
  };
  // The element type is given without its pointer, so a vector of shared_ptr<Shape> answers Shape,
  // and an array of rank 2 answers int just like a list. A dictionary is not a list, although it
  // is a collection.
  const Case cases[] = {
      {&Type::Of<std::vector<int>>(), true, false, &Type::Of<int>()},
      {&Type::Of<std::vector<std::shared_ptr<Shape>>>(), true, false, &Type::Of<Shape>()},
      {&Type::Of<System::Array<int, 2>>(), true, false, &Type::Of<int>()},
      {&Type::Of<Velmarin::OrderedMap<int>>(), false, true, nullptr},
      {&Type::Of<std::string>(), false, false, nullptr},
      {&Type::Of<Drawing>(), false, false, nullptr},
      {nullptr, false, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type ? c.type->FullName() : "none");
    EXPECT_EQ(ReflectionUtility::IsListOrArray(c.type), c.listOrArray);
    EXPECT_EQ(ReflectionUtility::IsDictionary(c.type), c.dictionary);
    // Null is an ordinary input for both questions above and answers false. Asking for an element
    // type raises the same ArgumentException for null as for any other type that is no list or
    // array.
    if (c.listOrArray) {
      EXPECT_EQ(ReflectionUtility::GetArrayTypeElementType(c.type), c.element);
    } else {
      try {
        ReflectionUtility::GetArrayTypeElementType(c.type);
        ADD_FAILURE() << "no error";
      } catch (const System::ArgumentException& e) {
        EXPECT_EQ(e.Message(), "Give type is not an array type");
      }
    }
  }
}

// Runs without the fixture, since it deals with the program's own modules and not with the
// samples.
TEST(ProgramModules, LoadOnceInTheirFixedOrder) {
  const auto modules = Velmarin::ProgramModules();
  ASSERT_FALSE(modules.empty());
  EXPECT_EQ(modules[0].name, "mscorlib");
  const System::TypeRegistry registry(modules);
  ASSERT_EQ(registry.Modules().size(), modules.size());
  for (std::size_t i = 0; i < modules.size(); ++i) {
    EXPECT_EQ(registry.Modules()[i].Name(), modules[i].name);
    // An empty text means that the module registered its types without an error; a broken module
    // would not stop the registry, so it has to be checked here one by one.
    EXPECT_EQ(registry.Modules()[i].LoadError(), "");
  }
  // The program's types can be loaded only once in a process, and something else may have done so
  // already. The check makes the test independent of that, and after it the second load must
  // raise.
  if (!System::TypeRegistry::IsProgramLoaded()) Velmarin::LoadProgramTypes();
  EXPECT_EQ(System::TypeRegistry::Program().Modules()[0].Name(), "mscorlib");
  EXPECT_THROW(Velmarin::LoadProgramTypes(), System::InvalidOperationException);
}

}  // namespace
