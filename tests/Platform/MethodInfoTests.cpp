// The methods a type shows to reflection: their shapes, calls of parameterless ones through
// the declaring-type part of a derived object, and the refusals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/MethodInfo.h"
#include "Platform/Runtime/TypeRegistrar.h"
#include "Platform/Runtime/TypeRegistry.h"

namespace {

// The virtual base lets a class that also derives from another such type share a single Object
// part.
class Counter : public virtual System::Object {
 public:
  int count = 0;
  void Increment() { ++count; }
  // The const reference parameter is there for the shape test, which expects it to be reported as
  // plain std::string.
  void Add(int amount, const std::string&) { count += amount; }
  int Value() const { return count; }
  const std::string& Label() const { return label; }
  std::string label = "c";
  // The order of these calls is the order the shape test expects back. Visibility comes from the
  // call used here, not from C++ access: Label is a public member yet is listed as non-public.
  static void VisitMethods(System::MethodList<Counter>& m) {
    m.Public("Increment", &Counter::Increment);
    m.Public("Add", &Counter::Add);
    m.Public("Value", &Counter::Value);
    m.NonPublic("Label", &Counter::Label);
  }
};

class Marker : public virtual System::Object {
 public:
  int marks = 0;
  void Mark() { ++marks; }
  static void VisitMethods(System::MethodList<Marker>& m) { m.Public("Mark", &Marker::Mark); }
};

// A class with two bases: calls reach each base's own part.
class Both : public Marker, public Counter {};

// Lists the same name twice, which makes the module that registers it carry a load error.
class Twice : public virtual System::Object {
 public:
  void Run() {}
  static void VisitMethods(System::MethodList<Twice>& m) {
    m.Public("Run", &Twice::Run);
    m.Public("Run", &Twice::Run);
  }
};

// Both names its first base through Base and its second through Implements; the cast to Counter in
// the tests relies on that second link.
void RegisterSamples(System::TypeRegistrar& r) {
  r.Class<Counter>("Tests.Methods.Counter");
  r.Class<Marker>("Tests.Methods.Marker");
  r.Class<Both>("Tests.Methods.Both").Base<Marker>().Implements<Counter>();
}

void RegisterTwice(System::TypeRegistrar& r) { r.Class<Twice>("Tests.Methods.Twice"); }

// Returns the first declared method with the name. A missing name throws, so a test stops with
// that name in its message instead of going on without a method.
const System::MethodInfo& Method(const System::Type& type, const std::string& name) {
  for (const System::MethodInfo* method : System::MethodInfo::DeclaredBy(type)) {
    if (method->Name() == name) return *method;
  }
  throw std::runtime_error("no method " + name);
}

class MethodInfoTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, and the registry is constructed from this list, so the
  // list must stay above it.
  const std::vector<System::ModuleDefinition> modules{{"Tests.Methods", &RegisterSamples}};
  System::TypeRegistry registry{modules};
};

TEST_F(MethodInfoTest, MethodsKeepTheirShapesInDeclarationOrder) {
  const System::Type& type = System::Type::Of<Counter>();
  struct Shape {
    const char* name;
    std::size_t parameters;
    bool returnsVoid;
    bool isPublic;
  };
  const std::vector<Shape> expected{
      {"Increment", 0, true, true}, {"Add", 2, true, true}, {"Value", 0, false, true}, {"Label", 0, false, false}};
  ASSERT_EQ(System::MethodInfo::DeclaredBy(type).size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const System::MethodInfo& method = *System::MethodInfo::DeclaredBy(type)[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(method.Name(), expected[i].name);
    EXPECT_EQ(method.ParameterTypes().size(), expected[i].parameters);
    EXPECT_EQ(method.ReturnsVoid(), expected[i].returnsVoid);
    EXPECT_EQ(method.IsPublic(), expected[i].isPublic);
    // Types are compared by address here and below, so the test also requires a single Type object
    // for each C++ type.
    EXPECT_EQ(&method.DeclaringType(), &type);
  }
  EXPECT_EQ(Method(type, "Add").ParameterTypes()[0], &System::Type::Of<int>());
  EXPECT_EQ(Method(type, "Add").ParameterTypes()[1], &System::Type::Of<std::string>());
  EXPECT_EQ(&Method(type, "Label").ReturnType(), &System::Type::Of<std::string>());
}

TEST_F(MethodInfoTest, ParameterlessMethodsAreCalledOnTheirPartOfADerivedObject) {
  Both both;
  const System::Type& exact = System::Type::Of<Both>();
  // Invoke gets an untyped pointer and the compiler cannot adjust it. Marker and Counter are
  // separate parts of Both and cannot share one address for their counters, so CastTo must first
  // move the pointer to the part that declares the method.
  void* complete = &both;
  const System::Type& counter = System::Type::Of<Counter>();
  const System::Type& marker = System::Type::Of<Marker>();
  Method(counter, "Increment").Invoke(exact.CastTo(complete, counter));
  Method(counter, "Value").Invoke(exact.CastTo(complete, counter));  // the result is dropped
  Method(marker, "Mark").Invoke(exact.CastTo(complete, marker));
  EXPECT_EQ(both.count, 1);
  EXPECT_EQ(both.marks, 1);
}

TEST_F(MethodInfoTest, MethodsWithParametersOrWithoutAnObjectAreRefused) {
  Counter counter;
  EXPECT_THROW(Method(System::Type::Of<Counter>(), "Add").Invoke(&counter), System::ArgumentException);
  EXPECT_THROW(Method(System::Type::Of<Counter>(), "Increment").Invoke(nullptr), System::ArgumentNullException);
  // Still zero, so neither refused call ran its method body.
  EXPECT_EQ(counter.count, 0);
  // A bad declaration does not make the registry's constructor throw; the module is still found by
  // name and holds the reason in its load error.
  const std::vector<System::ModuleDefinition> twice{{"Tests.Methods.Twice", &RegisterTwice}};
  const System::TypeRegistry broken{twice};
  EXPECT_NE(broken.FindModule("Tests.Methods.Twice")->LoadError().find("The method 'Run' of Tests.Methods.Twice is declared twice."),
            std::string::npos);
}

}  // namespace
