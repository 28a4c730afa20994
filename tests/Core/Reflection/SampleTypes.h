/*
 * Declares small types that between them cover the cases a type descriptor has to tell apart:
 * enums, structs, contracts, abstract and generic classes, renamed types and duplicate names. A
 * type lists its own fields in a static VisitFields, while its name, base and contracts come from
 * the Register functions. Changing a default, a base or a field here can therefore change what the
 * tests expect.
 */
#pragma once
// Sample types for the type-registry and field tests, registered by the test modules below.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Platform/Runtime/Array.h"
#include "Platform/Runtime/Attribute.h"
#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/TypeRegistrar.h"

namespace Velmarin::Tests {

// ---- Attributes

// A field marker (like the engine's serialized-field marker).
class KeepFieldAttribute : public System::Attribute {};

// A range for the inspector.
class RangeAttribute : public System::Attribute {
 public:
  RangeAttribute(float minimum, float maximum) : min(minimum), max(maximum) {}
  float min;
  float max;
};

// Counts for derived types (the default).
class TaggedAttribute : public System::Attribute {
 public:
  explicit TaggedAttribute(std::string tag) : Tag(std::move(tag)) {}
  std::string Tag;
};

// Read from the very type only.
class LocalMarkAttribute : public System::Attribute {
 public:
  // With inheritance requested, Circle still reports Shape's TaggedAttribute but not this mark,
  // because of this constant.
  static constexpr bool Inherited = false;
};

// ---- Field samples (module "Velmarin.Tests.Samples")

enum class Color { Red = 0, Green = 1, Blue = 2 };

}  // namespace Velmarin::Tests

// The specialization belongs to namespace System, so the test namespace is closed before it and
// reopened after it.
template <>
struct System::EnumNames<Velmarin::Tests::Color> {
  static constexpr std::pair<Velmarin::Tests::Color, std::string_view> Values[] = {
      {Velmarin::Tests::Color::Red, "Red"}, {Velmarin::Tests::Color::Green, "Green"}, {Velmarin::Tests::Color::Blue, "Blue"}};
};

namespace Velmarin::Tests {

struct Vector2 {
  float x = 0;
  float y = 0;
  bool operator==(const Vector2&) const = default;
  static void VisitFields(System::FieldList<Vector2>& f) {
    f.Public("x", &Vector2::x);
    f.Public("y", &Vector2::y);
  }
};

// Virtual inheritance leaves one System::Object in a class that reaches it through several
// contracts, so converting to Object stays unambiguous.
class IShape : public virtual System::Object {
 public:
  virtual double Area() const = 0;
};

// Area is not overridden here, so the class is abstract in C++, and its descriptor says so without
// a call to Abstract() at registration.
class Shape : public virtual IShape {
 public:
  std::string label;
  static void VisitFields(System::FieldList<Shape>& f) { f.Public("label", &Shape::label); }
};

class Circle : public Shape {
 public:
  double radius = 1;
  // The factor is a plain 3.0 rather than pi, so a radius of 2 gives exactly 12.
  double Area() const override { return 3.0 * radius * radius; }
  static void VisitFields(System::FieldList<Circle>& f) { f.Public("radius", &Circle::radius).With<RangeAttribute>(0.0f, 10.0f); }
};

class Square : public Shape {
 public:
  double side = 1;
  double Area() const override { return side * side; }
  static void VisitFields(System::FieldList<Square>& f) { f.Public("side", &Square::side); }
};

// Not registered: its descriptor knows no base.
class Triangle : public Shape {
 public:
  double Area() const override { return 0; }
};

// The members cover many field forms: string, struct, lists, shared pointers to a class and to a
// contract, enum, map, optional, two-dimensional array and event.
class Drawing : public System::Object {
 public:
  std::string title;
  Vector2 origin;
  std::vector<int> layers;
  std::vector<std::shared_ptr<Shape>> shapes;
  std::shared_ptr<IShape> highlight;
  Color background = Color::Red;
  OrderedMap<int> counters;
  std::optional<int> zIndex;
  System::Array<int, 2> grid;
  System::Event<> Changed;

  int Revision() const { return revision_; }

  static void VisitFields(System::FieldList<Drawing>& f) {
    f.Public("title", &Drawing::title);
    f.Public("origin", &Drawing::origin);
    f.Public("layers", &Drawing::layers);
    f.Public("shapes", &Drawing::shapes);
    f.Public("highlight", &Drawing::highlight);
    f.Public("background", &Drawing::background);
    f.Public("counters", &Drawing::counters);
    f.Public("zIndex", &Drawing::zIndex);
    f.Public("grid", &Drawing::grid);
    f.Public("Changed", &Drawing::Changed).NotSerialized();
    // The registered name is "revision", not the member's own name, and "version" is given as a
    // former one. VisitFields can take the private member's address because it belongs to the
    // class.
    f.NonPublic("revision", &Drawing::revision_).FormerlyNamed("version").With<KeepFieldAttribute>();
  }

 private:
  int revision_ = 0;
};

class Sketch : public Drawing {
 public:
  bool draft = true;
  // Lists just the field declared here; the inherited ones are listed by Drawing's own
  // VisitFields.
  static void VisitFields(System::FieldList<Sketch>& f) { f.Public("draft", &Sketch::draft); }
};

void RegisterSampleTypes(System::TypeRegistrar& r);

// ---- Kinds (module "Velmarin.Tests.Kinds")

class IService : public virtual System::Object {};
class IExtendedService : public virtual IService {};
// C++ would allow an instance of this class; it counts as abstract because its registration calls
// Abstract().
class ServiceBase : public virtual IService {};
class PlainService : public ServiceBase {};
// IService is reached through both bases. Since the inheritance is virtual there is one IService
// subobject, and a static_cast to it compiles.
class ExtendedService : public ServiceBase, public virtual IExtendedService {};
class Unrelated : public System::Object {};

// Generic definitions and their constructed forms.
template <class T>
class Selector : public virtual System::Object {};
template <class T>
class ISelector : public virtual System::Object {};
class IntSelector : public Selector<int>, public virtual ISelector<int> {};
template <class T>
class DerivedSelector : public Selector<T> {};

// Constructor arguments.
class Greeting : public System::Object {
 public:
  Greeting() = default;
  Greeting(std::string text, int count) : text(std::move(text)), count(count) {}
  // Text and count keep their member defaults here, "hello" and 1.
  explicit Greeting(std::shared_ptr<IService> service) : service(std::move(service)) {}
  std::string text = "hello";
  int count = 1;
  std::shared_ptr<IService> service;
};

// Protected constructor: cannot be created.
class Hidden : public System::Object {
 protected:
  Hidden() = default;
};

struct InternalPoint {
  int x = 0;
};

// Counts its constructions.
class Counted : public System::Object {
 public:
  // The count is shared by the whole program and is not reset here, so compare the values before
  // and after a step rather than expecting a fixed total.
  static inline int created = 0;
  Counted() { ++created; }
};

void RegisterKindTypes(System::TypeRegistrar& r);

// ---- Renamed types (module "Velmarin.Tests.Renamed")

class RenamedElement : public System::Object {
 public:
  int value = 0;
  static void VisitFields(System::FieldList<RenamedElement>& f) { f.Public("value", &RenamedElement::value); }
};

class ElementHolder : public System::Object {
 public:
  std::vector<std::shared_ptr<RenamedElement>> elements;
  // Both containers hold the renamed element, so the names of the list and the array types are
  // built from the element's name.
  System::Array<std::shared_ptr<RenamedElement>> elementArray;
  static void VisitFields(System::FieldList<ElementHolder>& f) {
    f.Public("elements", &ElementHolder::elements);
    f.Public("elementArray", &ElementHolder::elementArray);
  }
};

void RegisterRenamedTypes(System::TypeRegistrar& r);

// ---- One full name in two modules

class DuplicateA : public System::Object {};
// A distinct C++ type from DuplicateA, though both are registered as "Velmarin.Tests.Duplicate".
class DuplicateB : public System::Object {};
void RegisterFirstDuplicate(System::TypeRegistrar& r);
void RegisterSecondDuplicate(System::TypeRegistrar& r);

// The runtime, "Velmarin.Tests.Samples", "Velmarin.Tests.Kinds" and "Velmarin.Tests.Renamed".
const System::TypeRegistry& SampleRegistry();

}  // namespace Velmarin::Tests

