/*
 * Checks what type descriptors report about the sample types: names, kinds, bases, contracts,
 * attributes and lookup by name. The fixture loads the sample registry before a test body runs,
 * and the tests then reach descriptors through Type::Of or Type::GetType. Descriptors are mostly
 * compared by address, so one type must have one descriptor however it is reached. Larger tests
 * run over a table of cases and add a trace that names the failing row. The registration test also
 * builds registries of its own and checks that the shared descriptors stay as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Modules/Foundation/Data/SmartProperty.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Type.h"
#include "Platform/Runtime/TypeRegistrar.h"
#include "Platform/Runtime/TypeRegistry.h"
#include "tests/Core/Reflection/SampleTypes.h"

namespace {

using System::Type;
using namespace Velmarin::Tests;

class TypeDescriptorTest : public ::testing::Test {
 protected:
  // The first call builds the registry and later ones return at once. Without it a test run on its
  // own could meet types that have not been registered.
  void SetUp() override { SampleRegistry(); }
};

struct NameCase {
  // Holds a reference, so the rows point at the descriptors themselves and no descriptor is
  // copied.
  const Type& type;
  std::string fullName;
  std::string moduleName;
  std::string name;
  std::string nameSpace;
};

// Covers the full, module, short, namespace and assembly-qualified names of built-in, generic,
// array and sample types.
TEST_F(TypeDescriptorTest, NamesFollowTheRuntime) {
  // A constructed type belongs to its definition's module: a list of Shape is in "mscorlib", while
  // the argument inside the brackets carries "Velmarin.Tests.Samples". An array takes its
  // element's module instead, so Vector2[] is in "Velmarin.Tests.Samples". The short name drops
  // the arguments but keeps the array suffix, as in "List`1[]". Triangle is not registered, so its
  // module name is empty, yet it still has a full name.
  const NameCase cases[] = {
      {Type::Of<bool>(), "System.Boolean", "mscorlib", "Boolean", "System"},
      {Type::Of<char16_t>(), "System.Char", "mscorlib", "Char", "System"},
      {Type::Of<std::int8_t>(), "System.SByte", "mscorlib", "SByte", "System"},
      {Type::Of<std::uint8_t>(), "System.Byte", "mscorlib", "Byte", "System"},
      {Type::Of<std::int16_t>(), "System.Int16", "mscorlib", "Int16", "System"},
      {Type::Of<std::uint16_t>(), "System.UInt16", "mscorlib", "UInt16", "System"},
      {Type::Of<std::int32_t>(), "System.Int32", "mscorlib", "Int32", "System"},
      {Type::Of<std::uint32_t>(), "System.UInt32", "mscorlib", "UInt32", "System"},
      {Type::Of<std::int64_t>(), "System.Int64", "mscorlib", "Int64", "System"},
      {Type::Of<long long>(), "System.Int64", "mscorlib", "Int64", "System"},
      {Type::Of<std::uint64_t>(), "System.UInt64", "mscorlib", "UInt64", "System"},
      {Type::Of<float>(), "System.Single", "mscorlib", "Single", "System"},
      {Type::Of<double>(), "System.Double", "mscorlib", "Double", "System"},
      {Type::Of<std::string>(), "System.String", "mscorlib", "String", "System"},
      {Type::Of<System::Object>(), "System.Object", "mscorlib", "Object", "System"},
      {Type::Of<std::vector<std::string>>(), "System.Collections.Generic.List`1[[System.String, mscorlib]]", "mscorlib",
       "List`1", "System.Collections.Generic"},
      {Type::Of<std::vector<std::shared_ptr<Shape>>>(),
       "System.Collections.Generic.List`1[[Velmarin.Tests.Shape, Velmarin.Tests.Samples]]", "mscorlib", "List`1",
       "System.Collections.Generic"},
      {Type::Of<std::vector<std::vector<int>>>(),
       "System.Collections.Generic.List`1[[System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib]]",
       "mscorlib", "List`1", "System.Collections.Generic"},
      {Type::Of<Velmarin::OrderedMap<int>>(),
       "System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Int32, mscorlib]]", "mscorlib",
       "Dictionary`2", "System.Collections.Generic"},
      {Type::Of<std::optional<int>>(), "System.Nullable`1[[System.Int32, mscorlib]]", "mscorlib", "Nullable`1", "System"},
      {Type::Of<System::Array<int>>(), "System.Int32[]", "mscorlib", "Int32[]", "System"},
      {Type::Of<System::Array<int, 2>>(), "System.Int32[,]", "mscorlib", "Int32[,]", "System"},
      {Type::Of<System::Array<Vector2>>(), "Velmarin.Tests.Vector2[]", "Velmarin.Tests.Samples", "Vector2[]", "Velmarin.Tests"},
      {Type::Of<System::Array<std::vector<int>>>(), "System.Collections.Generic.List`1[[System.Int32, mscorlib]][]",
       "mscorlib", "List`1[]", "System.Collections.Generic"},
      {Type::Of<Velmarin::SmartProperty<std::string>>(), "Velmarin.SmartProperty`1[[System.String, mscorlib]]",
       "Velmarin.Tests.Kinds", "SmartProperty`1", "Velmarin"},
      {Type::Of<DerivedSelector<int>>(), "Velmarin.Tests.DerivedSelector`1[[System.Int32, mscorlib]]", "Velmarin.Tests.Kinds",
       "DerivedSelector`1", "Velmarin.Tests"},
      {Type::Of<Circle>(), "Velmarin.Tests.Circle", "Velmarin.Tests.Samples", "Circle", "Velmarin.Tests"},
      {Type::Of<Triangle>(), "Velmarin.Tests.Triangle", "", "Triangle", "Velmarin.Tests"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fullName);
    EXPECT_EQ(c.type.FullName(), c.fullName);
    EXPECT_EQ(c.type.ModuleName(), c.moduleName);
    EXPECT_EQ(c.type.Name(), c.name);
    EXPECT_EQ(c.type.Namespace(), c.nameSpace);
    // An unregistered type has no module to add, so its qualified name equals its full name.
    // Circle gives "Velmarin.Tests.Circle, Velmarin.Tests.Samples".
    EXPECT_EQ(c.type.AssemblyQualifiedName(), c.moduleName.empty() ? c.fullName : c.fullName + ", " + c.moduleName);
  }
}

TEST_F(TypeDescriptorTest, ConstructedTypesKnowTheirDefinitionAndArguments) {
  const Type& list = Type::Of<std::vector<std::shared_ptr<Shape>>>();
  // ASSERT rather than EXPECT, because the next lines dereference this pointer and a null would
  // crash the test program.
  ASSERT_NE(list.GetGenericTypeDefinition(), nullptr);
  EXPECT_EQ(list.GetGenericTypeDefinition()->FullName(), "System.Collections.Generic.List`1");
  EXPECT_EQ(list.GetGenericTypeDefinition()->GenericParameterCount(), 1u);
  ASSERT_EQ(list.GetGenericArguments().size(), 1u);
  // The list's element is a shared_ptr<Shape>, but the argument is Shape's own descriptor: the
  // pointer is not part of the type's identity.
  EXPECT_EQ(list.GetGenericArguments()[0], &Type::Of<Shape>());
  EXPECT_TRUE(list.IsConstructedGenericType());
  EXPECT_FALSE(list.ContainsGenericParameters());
  // The open definition still has its parameter, unlike the constructed list checked just above.
  EXPECT_TRUE(list.GetGenericTypeDefinition()->ContainsGenericParameters());

  // OrderedMap takes one C++ argument but is described with two, the key being a string.
  // OrderedMap<Color> therefore gives String, then Color.
  const Type& map = Type::Of<Velmarin::OrderedMap<Color>>();
  ASSERT_EQ(map.GetGenericArguments().size(), 2u);
  EXPECT_EQ(map.GetGenericArguments()[0], &Type::Of<std::string>());
  EXPECT_EQ(map.GetGenericArguments()[1], &Type::Of<Color>());

  // The second template argument is the rank, so this array has three dimensions and still has
  // Vector2 as its element type.
  const Type& grid = Type::Of<System::Array<Vector2, 3>>();
  EXPECT_TRUE(grid.IsArray());
  EXPECT_EQ(grid.GetArrayRank(), 3u);
  EXPECT_EQ(grid.GetElementType(), &Type::Of<Vector2>());
  EXPECT_EQ(Type::Of<std::optional<Vector2>>().GetNullableUnderlyingType(), &Type::Of<Vector2>());
}

TEST_F(TypeDescriptorTest, ConstructedNamesFollowLaterRegistration) {
  // ElementHolder registers before the element, while the element still has its C++ name.
  const Type& list = Type::Of<std::vector<std::shared_ptr<RenamedElement>>>();
  // The list type was first described under the element's C++ name. Getting the registered name
  // here shows that a constructed name is not frozen when it is first made.
  EXPECT_EQ(list.FullName(), "System.Collections.Generic.List`1[[Velmarin.Tests.NewElement, Velmarin.Tests.Renamed]]");
  EXPECT_EQ(Type::Of<System::Array<std::shared_ptr<RenamedElement>>>().AssemblyQualifiedName(),
            "Velmarin.Tests.NewElement[], Velmarin.Tests.Renamed");
  // Compares addresses: looking up the registered name must lead back to the same list descriptor,
  // not to an equal second one.
  EXPECT_EQ(Type::GetType("System.Collections.Generic.List`1[[Velmarin.Tests.NewElement, Velmarin.Tests.Renamed]]"), &list);
  // The element's C++ name, written without a module, no longer leads to the list.
  EXPECT_EQ(Type::GetType("System.Collections.Generic.List`1[[Velmarin.Tests.RenamedElement]]"), nullptr);
}

struct KindCase {
  const Type& type;
  bool isAbstract;
  bool isInterface;
  bool isValueType;
  bool isPrimitive;
  // Null for contracts and for Object itself, which have no base type.
  const Type* baseType;
};

TEST_F(TypeDescriptorTest, KindsAndBaseTypes) {
  const Type& object = Type::Of<System::Object>();
  // The rows show two ways to be abstract: ServiceBase is declared so at registration, while Shape
  // has a pure virtual method. Strings and arrays are not value types. Vector2 and int share a
  // base, but only int is primitive.
  const KindCase cases[] = {
      {Type::Of<IService>(), true, true, false, false, nullptr},
      {Type::Of<ServiceBase>(), true, false, false, false, &object},  // declared abstract
      {Type::Of<Shape>(), true, false, false, false, &object},        // abstract in C++
      {Type::Of<PlainService>(), false, false, false, false, &Type::Of<ServiceBase>()},
      {Type::Of<Vector2>(), false, false, true, false, &Type::Of<System::Detail::ValueTypeTag>()},
      {Type::Of<Color>(), false, false, true, false, &Type::Of<System::Detail::EnumTag>()},
      {Type::Of<int>(), false, false, true, true, &Type::Of<System::Detail::ValueTypeTag>()},
      {Type::Of<std::string>(), false, false, false, false, &object},
      {Type::Of<System::Array<int>>(), false, false, false, false, &Type::Of<System::Detail::ArrayTag>()},
      {object, false, false, false, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type.FullName());
    EXPECT_EQ(c.type.IsAbstract(), c.isAbstract);
    EXPECT_EQ(c.type.IsInterface(), c.isInterface);
    EXPECT_EQ(c.type.IsValueType(), c.isValueType);
    EXPECT_EQ(c.type.IsPrimitive(), c.isPrimitive);
    EXPECT_EQ(c.type.BaseType(), c.baseType);
  }
  // Completes the chain for enums: Color's base is the enum tag, whose base is the value type tag.
  EXPECT_EQ(Type::Of<System::Detail::EnumTag>().BaseType(), &Type::Of<System::Detail::ValueTypeTag>());
  EXPECT_TRUE(Type::Of<System::Event<int>>().IsDelegate());
  // The const reference in the event's argument is dropped from the name, leaving plain
  // System.String. An event is described as a delegate named after its argument count.
  EXPECT_EQ(Type::Of<System::Event<const std::string&>>().FullName(), "System.Action`1[[System.String, mscorlib]]");
  // InternalPoint was registered with NonPublic(); Circle has no such call and stays public.
  EXPECT_FALSE(Type::Of<InternalPoint>().IsPublic());
  EXPECT_TRUE(Type::Of<Circle>().IsPublic());
}

// The results are compared as vectors, so both the order and the absence of repeats matter.
TEST_F(TypeDescriptorTest, ContractsInTheRuntimeOrder) {
  const Type& service = Type::Of<IService>();
  const Type& extended = Type::Of<IExtendedService>();
  // The base class's contracts first, then the declared ones with what they extend.
  EXPECT_EQ(Type::Of<ExtendedService>().GetInterfaces(), (std::vector<const Type*>{&service, &extended}));
  // The declared list leaves out IService, which ServiceBase brings in. In the full list IService
  // stands first and appears once, although IExtendedService extends it too.
  EXPECT_EQ(Type::Of<ExtendedService>().DeclaredInterfaces(), (std::vector<const Type*>{&extended}));
  EXPECT_EQ(extended.GetInterfaces(), (std::vector<const Type*>{&service}));
  // Circle declares no contract itself; IShape comes from its base Shape.
  EXPECT_EQ(Type::Of<Circle>().GetInterfaces(), (std::vector<const Type*>{&Type::Of<IShape>()}));
  EXPECT_TRUE(Type::Of<Unrelated>().GetInterfaces().empty());
}

TEST_F(TypeDescriptorTest, Assignability) {
  struct Case {
    const Type& target;
    const Type& source;
    bool assignable;
  };
  // Read a row as "can a source be used as a target". Direction matters: ServiceBase accepts
  // PlainService, but not the reverse. Object accepts the contract IService even though that
  // contract has no base type. Triangle derives from IShape in C++, but the answer comes from
  // registered data, so it is refused.
  const Case cases[] = {
      {Type::Of<IService>(), Type::Of<ExtendedService>(), true},
      {Type::Of<IService>(), Type::Of<IExtendedService>(), true},
      {Type::Of<IExtendedService>(), Type::Of<PlainService>(), false},
      {Type::Of<ServiceBase>(), Type::Of<PlainService>(), true},
      {Type::Of<PlainService>(), Type::Of<ServiceBase>(), false},
      {Type::Of<System::Object>(), Type::Of<IService>(), true},
      {Type::Of<Selector<int>>(), Type::Of<IntSelector>(), true},
      {Type::Of<ISelector<int>>(), Type::Of<IntSelector>(), true},
      {Type::Of<IShape>(), Type::Of<Triangle>(), false},  // not registered: no known contracts
      {Type::Of<Circle>(), Type::Of<Circle>(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target.FullName() + " <- " + c.source.FullName());
    EXPECT_EQ(c.target.IsAssignableFrom(c.source), c.assignable);
  }
  EXPECT_TRUE(Type::Of<PlainService>().IsSubclassOf(Type::Of<ServiceBase>()));
  // IsSubclassOf follows base classes and ignores contracts. PlainService can be assigned to
  // IService through ServiceBase, yet is not a subclass of it.
  EXPECT_FALSE(Type::Of<PlainService>().IsSubclassOf(Type::Of<IService>()));
}

// With virtual bases a base subobject may lie at another address than the whole object, so the
// cast has to adjust the pointer. The compiler's own static_cast supplies the expected address.
TEST_F(TypeDescriptorTest, CastToFollowsVirtualInheritance) {
  ExtendedService service;
  const Type& type = Type::Of<ExtendedService>();
  EXPECT_EQ(type.CastTo(&service, Type::Of<IService>()), static_cast<IService*>(&service));
  EXPECT_EQ(type.CastTo(&service, Type::Of<IExtendedService>()), static_cast<IExtendedService*>(&service));
  EXPECT_EQ(type.CastTo(&service, Type::Of<ServiceBase>()), static_cast<ServiceBase*>(&service));
  EXPECT_EQ(type.CastTo(&service, Type::Of<System::Object>()), static_cast<System::Object*>(&service));
  // A type that is neither a base nor a contract of the source gives null instead of an error.
  EXPECT_EQ(type.CastTo(&service, Type::Of<Unrelated>()), nullptr);
}

TEST_F(TypeDescriptorTest, AttributesCountForDerivedTypesOnlyWhenInherited) {
  const Type& shape = Type::Of<Shape>();
  const Type& circle = Type::Of<Circle>();
  ASSERT_NE(shape.GetAttribute<TaggedAttribute>(), nullptr);
  EXPECT_EQ(shape.GetAttribute<TaggedAttribute>()->Tag, "shape");
  EXPECT_NE(shape.GetAttribute<LocalMarkAttribute>(), nullptr);

  // Without the flag a lookup looks at the type's own attributes, and Circle was registered with
  // none.
  EXPECT_EQ(circle.GetAttribute<TaggedAttribute>(), nullptr);
  // The same pointer is expected from both types: the derived type hands out the attribute stored
  // on Shape rather than a copy.
  EXPECT_EQ(circle.GetAttribute<TaggedAttribute>(true), shape.GetAttribute<TaggedAttribute>());
  EXPECT_EQ(circle.GetAttribute<LocalMarkAttribute>(true), nullptr);
  EXPECT_TRUE(circle.IsDefined(Type::Of<TaggedAttribute>(), true));
  EXPECT_FALSE(circle.IsDefined(Type::Of<LocalMarkAttribute>(), true));
  // Asking for the base class System::Attribute matches attributes of derived classes as well.
  // Shape has two, but the mark that is not inherited drops out, leaving one.
  EXPECT_EQ(circle.GetAttributes<System::Attribute>(true).size(), 1u);
}

// Gives Circle a second name, which the test uses to provoke a conflict with its first.
void RegisterCircleAgain(System::TypeRegistrar& r) { r.Class<Circle>("Velmarin.Tests.Samples.Circle2"); }
void RegisterSamplesAgain(System::TypeRegistrar& r) { RegisterSampleTypes(r); }
void RegisterNothing(System::TypeRegistrar&) {}

TEST_F(TypeDescriptorTest, RegistrationIsExplicitAndRepeatable) {
  // Counted before the second load; if registration appended instead of recognizing known types,
  // the counts compared below would have grown.
  const std::size_t fields = Type::Of<Drawing>().DeclaredFields().size();
  const std::size_t attributes = Type::Of<Shape>().DeclaredAttributes().size();

  // The same module function loaded again lists the types again and changes nothing.
  const System::ModuleDefinition again[] = {{"Velmarin.Tests.Samples", &RegisterSamplesAgain}};
  System::TypeRegistry registry(again);
  // ASSERT, because the following lines index the first module.
  ASSERT_EQ(registry.Modules().size(), 1u);
  EXPECT_TRUE(registry.Modules()[0].LoadError().empty());
  // Eight is the number of registrations in RegisterSampleTypes, and Color is the first of them.
  // Update both checks when that function changes.
  EXPECT_EQ(registry.Modules()[0].GetTypes().size(), 8u);
  EXPECT_EQ(registry.Modules()[0].GetTypes()[0], &Type::Of<Color>());
  EXPECT_EQ(Type::Of<Drawing>().DeclaredFields().size(), fields);
  EXPECT_EQ(Type::Of<Shape>().DeclaredAttributes().size(), attributes);

  // Another name for a registered type: the module's types cannot be listed.
  const System::ModuleDefinition renamed[] = {{"Velmarin.Tests.Samples", &RegisterCircleAgain}};
  // The constructor does not throw on a conflicting name. The failure is kept in the module, which
  // then lists no types and reports a load error.
  System::TypeRegistry conflicting(renamed);
  EXPECT_TRUE(conflicting.Modules()[0].GetTypes().empty());
  // The message must contain the name and module under which Circle was already registered, and
  // the next check shows that this first name stays in force.
  EXPECT_NE(conflicting.Modules()[0].LoadError().find("Velmarin.Tests.Circle, Velmarin.Tests.Samples"), std::string::npos);
  EXPECT_EQ(Type::Of<Circle>().FullName(), "Velmarin.Tests.Circle");

  const System::ModuleDefinition twice[] = {{"Velmarin.Tests.Twice", &RegisterNothing}, {"Velmarin.Tests.Twice", &RegisterNothing}};
  // Two modules with one name are refused when the registry is constructed, even though neither
  // function registers a type.
  EXPECT_THROW(System::TypeRegistry{twice}, System::InvalidOperationException);
}

struct LookupCase {
  std::string name;
  // Null means that the name must not resolve.
  const Type* expected;
};

TEST_F(TypeDescriptorTest, PlatformLookup) {
  const LookupCase cases[] = {
      {"System.Int32", &Type::Of<int>()},
      {"System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089", &Type::Of<int>()},
      {"  System.String ,  mscorlib ", &Type::Of<std::string>()},
      {"Velmarin.Tests.Circle, Velmarin.Tests.Samples", &Type::Of<Circle>()},
      {"Velmarin.Tests.Circle, Velmarin.Tests.Samples, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null", &Type::Of<Circle>()},
      {"Velmarin.Tests.Circle", nullptr},  // a name without module names a type of the core library
      {"Velmarin.Tests.Circle, Velmarin.Tests.Kinds", nullptr},
      {"System.Collections.Generic.List`1[[System.Int32, mscorlib]]", &Type::Of<std::vector<int>>()},
      {"System.Collections.Generic.List`1[System.Int32]", &Type::Of<std::vector<int>>()},
      {"System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
       "PublicKeyToken=b77a5c561934e089]], mscorlib, Version=4.0.0.0",
       &Type::Of<std::vector<int>>()},
      {"System.Collections.Generic.List`1[[Velmarin.Tests.Shape, Velmarin.Tests.Samples]]", &Type::Of<std::vector<std::shared_ptr<Shape>>>()},
      {"System.Int32[,]", &Type::Of<System::Array<int, 2>>()},
      {"Velmarin.Tests.Vector2[], Velmarin.Tests.Samples", &Type::Of<System::Array<Vector2>>()},
      {"System.Collections.Generic.List`1", &Type::GenericDefinition("System.Collections.Generic.List`1", "mscorlib")},
      {"System.Collections.Generic.List`1[[System.Int32, mscorlib]", nullptr},
      {"System.Int32, ", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Called without the second argument, so a name that cannot be resolved comes back as null and
    // does not throw.
    EXPECT_EQ(Type::GetType(c.name), c.expected);
  }
}

TEST_F(TypeDescriptorTest, PlatformLookupCanFailWithATypeLoadError) {
  try {
    Type::GetType("Velmarin.Tests.Circle, Velmarin.Tests.Other, Version=1.0.0.0", true);
    // Reached when the call above returns normally, so a silent null fails the test too.
    FAIL() << "no error";
  } catch (const System::TypeLoadException& e) {
    // The message quotes the type and the module separately and leaves the version out.
    EXPECT_STREQ(e.what(), "Could not load type 'Velmarin.Tests.Circle' from assembly 'Velmarin.Tests.Other'.");
  }
  // Asking for an error changes nothing for a name that resolves.
  EXPECT_EQ(Type::GetType("Velmarin.Tests.Circle, Velmarin.Tests.Samples", true), &Type::Of<Circle>());
}

}  // namespace
