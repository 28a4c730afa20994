/*
 * Declares small data types that each pin down a case of turning objects into JSON or back: choice
 * of fields, enums, scalars, arrays, type tags, objects that convert themselves and fields fed
 * from a free-form tree. A static VisitFields, inline or in the source file, lists what the
 * serializer may see; a member that is not listed there stays out of the JSON. Many members start
 * at telling values, because tests compare complete texts and rely on these defaults. The types
 * become usable to the serializer through the registry that JsonSampleRegistry returns.
 */
#pragma once
// Types for the object-serialization tests, registered in the module "Velmarin.Tests.Json".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/Modules/Foundation/Data/OrderedMap.h"
#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/JsonSerializer/ICustomJsonSerialization.h"
#include "Core/Modules/JsonSerializer/IGenericDataProvider.h"
#include "Platform/Runtime/Array.h"
#include "Platform/Runtime/Attribute.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/FieldList.h"
#include "Platform/Runtime/IDeserializationCallback.h"
#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/TypeRegistry.h"

namespace Velmarin::Tests::Json {

// Bears no attribute, so it is written as its number unless the field asks for the name. That is
// the contrast to Spoken.
enum class Number { Zero = 0, One = 1, Two = 2 };
// Written by name wherever it is written (the type bears SerializeToJsonAsString).
enum class Spoken { Zero = 0, One = 1, Two = 2 };

}  // namespace Velmarin::Tests::Json

// Specializing a template of System under its qualified name has to happen in an enclosing
// namespace, which is why Velmarin::Tests::Json is closed above and opened again below. The
// specialization must also come before any use that would instantiate the general template.
template <>
struct System::EnumNames<Velmarin::Tests::Json::Number> {
  using E = Velmarin::Tests::Json::Number;
  // A value that is not in this list has no name and is written as its number: 7 becomes "7" where
  // a name was asked for.
  static constexpr std::pair<E, std::string_view> Values[] = {{E::Zero, "Zero"}, {E::One, "One"}, {E::Two, "Two"}};
};
template <>
struct System::EnumNames<Velmarin::Tests::Json::Spoken> {
  using E = Velmarin::Tests::Json::Spoken;
  static constexpr std::pair<E, std::string_view> Values[] = {{E::Zero, "Zero"}, {E::One, "One"}, {E::Two, "Two"}};
};

namespace Velmarin::Tests::Json {

// An attribute a writer may list among the ones to leave out.
class LeaveOutAttribute : public System::Attribute {};

class Item : public System::Object {
 public:
  // Has to be spelled out, since the constructor taking an int suppresses the implicit default
  // one.
  Item() = default;
  explicit Item(int value) : v(value) {}
  int v = 0;
  static void VisitFields(System::FieldList<Item>& f) { f.Public("v", &Item::v); }
};

// A value type: it has no System::Object base and is registered with Struct, not Class. Equality
// compares both floats exactly, so a NaN coordinate makes a point unequal even to itself.
struct Point {
  float x = 0;
  float y = 0;
  bool operator==(const Point&) const = default;
  static void VisitFields(System::FieldList<Point>& f) {
    f.Public("x", &Point::x);
    f.Public("y", &Point::y);
  }
};

// {"a":1,"b":null}: a public number, a public text that is none, an unmarked private field.
class Basic : public System::Object {
 public:
  int a = 1;
  std::optional<std::string> b;
  int Hidden() const { return hidden_; }
  static void VisitFields(System::FieldList<Basic>& f) {
    f.Public("a", &Basic::a);
    f.Public("b", &Basic::b);
    f.NonPublic("hidden", &Basic::hidden_);
  }

 private:
  // Not zero, so the 7 would stand out in the output if the unmarked private field were ever
  // picked up.
  int hidden_ = 7;
};

class SelectionBase : public System::Object {
 public:
  int inherited = 0;
  static void VisitFields(System::FieldList<SelectionBase>& f) { f.Public("inherited", &SelectionBase::inherited); }
};

// One field per selection rule.
class Selection : public SelectionBase {
 public:
  int plain = 0;
  int skipped = 0;
  int transient = 0;
  int kept = 0;
  int constant = 0;
  // Public, yet a delegate and not data, so it is expected to be missing from the selected fields.
  System::Event<> Changed;
  int leftOut = 0;
  int secret = 0;
  int marked = 0;
  int engineField = 0;
  std::shared_ptr<Item> engineReference;
  int vetoed = 0;
  static void VisitFields(System::FieldList<Selection>& f);
};

class EnumHolder : public System::Object {
 public:
  Number value = Number::Zero;
  Number named = Number::Zero;  // SerializeToJsonAsString on the field
  Spoken spoken = Spoken::Zero;
  static void VisitFields(System::FieldList<EnumHolder>& f);
};

class Scalars : public System::Object {
 public:
  // Written as its code, u'A' as 65, while quotedChar gives "A".
  char16_t c = 0;
  char16_t quotedChar = 0;  // SerializeToJsonAsString
  bool flag = false;
  bool quotedFlag = false;  // SerializeToJsonAsString
  double d = 0;
  float f = 0;
  std::int8_t i8 = 0;
  std::uint8_t u8 = 0;
  std::int16_t i16 = 0;
  std::uint16_t u16 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  std::uint64_t u64 = 0;
  std::optional<int> maybe;
  static void VisitFields(System::FieldList<Scalars>& f);
};

class Aliased : public System::Object {
 public:
  int value = 0;  // written as "x"
  static void VisitFields(System::FieldList<Aliased>& f);
};

// A field renamed twice: its former names still read into it.
class Renamed : public System::Object {
 public:
  int cornerSize = 0;
  int other = 0;
  static void VisitFields(System::FieldList<Renamed>& f);
};

// A key no JSON writer should put out unescaped.
class OddKey : public System::Object {
 public:
  int value = 0;  // written as "a\"b\\c"
  static void VisitFields(System::FieldList<OddKey>& f);
};

// Abstract, so a field declared with this type does not tell which class it holds, and the writer
// adds a type tag. The virtual bases leave a single System::Object in an object, however many
// interfaces lead to it.
class IShape : public virtual System::Object {
 public:
  virtual double Area() const = 0;
};

class Circle : public virtual IShape {
 public:
  double radius = 1;
  // A radius of 2 gives 12. The area is computed and not listed in VisitFields, so it never
  // appears in the JSON.
  double Area() const override { return 3 * radius * radius; }
  static void VisitFields(System::FieldList<Circle>& f) { f.Public("radius", &Circle::radius); }
};

class Square : public virtual IShape {
 public:
  double side = 1;
  double Area() const override { return side * side; }
  static void VisitFields(System::FieldList<Square>& f) { f.Public("side", &Square::side); }
};

class Unrelated : public System::Object {
 public:
  // Counts runs of the default constructor; the implicit copy constructor does not add to it. The
  // counter is shared by the whole process and not reset here, so compare it before and after a
  // step instead of expecting a fixed number.
  static inline int created = 0;
  Unrelated() { ++created; }
  int v = 0;
  static void VisitFields(System::FieldList<Unrelated>& f) { f.Public("v", &Unrelated::v); }
};

class ShapeHolder : public System::Object {
 public:
  std::shared_ptr<IShape> shape;
  std::shared_ptr<Item> item;
  // Elements are written without a tag even though IShape is abstract, so {"side":1} alone does
  // not say that it was a Square.
  std::vector<std::shared_ptr<IShape>> shapes;
  static void VisitFields(System::FieldList<ShapeHolder>& f) {
    f.Public("shape", &ShapeHolder::shape);
    f.Public("item", &ShapeHolder::item);
    f.Public("shapes", &ShapeHolder::shapes);
  }
};

// Tagged wherever it is written, also as a list element and in derived types.
class Tagged : public System::Object {
 public:
  int t = 0;
  static void VisitFields(System::FieldList<Tagged>& f) { f.Public("t", &Tagged::t); }
};
class DerivedTagged : public Tagged {
 public:
  int extra = 0;
  // Lists just its own field. The registered base supplies "t", which is written after "extra".
  static void VisitFields(System::FieldList<DerivedTagged>& f) { f.Public("extra", &DerivedTagged::extra); }
};

// A dictionary type keyed by a class: not writable as a JSON object.
class ShapeKeyedMap : public System::Object, public System::Collections::IDictionary {};

class Collections : public System::Object {
 public:
  OrderedMap<int> counts;
  std::vector<int> numbers;
  std::vector<std::shared_ptr<Item>> items;
  std::vector<std::shared_ptr<Tagged>> tagged;
  System::Array<int> line;
  System::Array<int, 2> grid;
  System::Array<int, 3> cube;
  // An array of arrays, so rows may differ in length, unlike grid and cube, whose lengths are
  // fixed per dimension.
  System::Array<System::Array<int>> jagged;
  // A map that is set is written as null too; what shows that it was refused is the logged error.
  std::shared_ptr<ShapeKeyedMap> shapeKeyed;
  OrderedMap<std::shared_ptr<Item>> itemsByName;
  static void VisitFields(System::FieldList<Collections>& f);
};

// No member starts out empty or zero, so after a read it can be seen whether a field was cleared,
// overwritten or left alone.
class Texts : public System::Object {
 public:
  std::string text = "init";
  std::optional<std::string> maybe = "init";
  std::shared_ptr<Item> item = std::make_shared<Item>(1);
  std::optional<int> count = 3;
  Point point{1, 1};
  static void VisitFields(System::FieldList<Texts>& f);
};

// Converts itself.
class Custom : public virtual Serialization::Json::ICustomJsonSerialization {
 public:
  // Reaches the JSON by way of Serialize and Deserialize alone, as the class has no VisitFields.
  std::string payload;
  PropertyTreePtr Serialize() const override;
  void Deserialize(const PropertyTreePtr& propertyTree) override;
};

class Callbacked : public virtual System::Runtime::Serialization::IDeserializationCallback {
 public:
  int value = 0;
  int calls = 0;
  // Records what the callback saw: -1 means it never ran, -2 that it got a sender, and anything
  // else is the value at that moment. Reading 5 into value before the callback leaves 5 here; a
  // callback that ran before the fields were filled would leave 0.
  int valueSeen = -1;
  void OnDeserialization(System::Object* sender) override {
    ++calls;
    valueSeen = sender ? -2 : value;
  }
  // The two counters are left out, so they neither show up in the JSON nor get overwritten by it.
  static void VisitFields(System::FieldList<Callbacked>& f) { f.Public("value", &Callbacked::value); }
};

class Extras : public System::Object {
 public:
  PropertyTreePtr tree;
  std::shared_ptr<Custom> custom;
  std::shared_ptr<Callbacked> callbacked;
  std::shared_ptr<System::Object> anything;
  static void VisitFields(System::FieldList<Extras>& f);
};

// An enumerable written as an object of its fields.
class NamedBag : public System::Object, public System::Collections::IEnumerable {
 public:
  std::string name = "bag";
  static void VisitFields(System::FieldList<NamedBag>& f) { f.Public("name", &NamedBag::name); }
};

class Node : public System::Object {
 public:
  int id = 0;
  // May point back to its own node. Such a cycle keeps itself alive, so whoever builds one has to
  // reset next afterwards.
  std::shared_ptr<Node> next;
  static void VisitFields(System::FieldList<Node>& f) {
    f.Public("id", &Node::id);
    f.Public("next", &Node::next);
  }
};

// Free-form data beside its fields, as a serialized configuration node keeps it.
class GenericNode : public virtual Serialization::Json::IGenericDataProvider {
 public:
  int plain = 4;
  int fromData = 0;                    // GenericObjectAttribute
  Number mode = Number::Zero;          // GenericObjectAttribute
  std::shared_ptr<Item> missing;       // none: written from the data
  std::vector<int> values;             // GenericObjectAttribute
  // Starts as an empty tree and not as null. Fields read from it then fall back to 0, "Zero" and
  // [].
  PropertyTreePtr data = std::make_shared<PropertyTree>();

  // Returns a reference to the member, so replacing data also changes what a caller sees through a
  // reference it still holds.
  const PropertyTreePtr& GenericData() override { return data; }
  // Nothing is cached between data and the fields, so there is no state to mark or to bring up to
  // date.
  void MarkDirty() override {}
  void UpdateIfDirty() override {}
  PropertyTreePtr GetGenericData(std::string_view path) override;
  // Does the same lookup as GetGenericData: a path that is not there gives null, and data stays as
  // it is.
  PropertyTreePtr GetOrCreateGenericData(std::string_view path) override { return GetGenericData(path); }
  static void VisitFields(System::FieldList<GenericNode>& f);
};

// Generic-data fields on an object that is no provider.
class NoProvider : public System::Object {
 public:
  int before = 1;
  int fromData = 0;  // GenericObjectAttribute
  int after = 2;
  static void VisitFields(System::FieldList<NoProvider>& f);
};

// A configuration node of the usual shape.
class AdsConfig : public System::Object {
 public:
  std::string appKey;
  bool enabled = false;
  double interval = 0;
  Spoken mode = Spoken::Zero;
  std::vector<std::string> placements;
  OrderedMap<int> caps;
  std::vector<std::shared_ptr<Item>> items;
  Point origin;
  std::optional<int> retries;
  std::shared_ptr<IShape> shape;
  System::Array<int, 2> grid;
  PropertyTreePtr extra;
  // The type refers to itself, so configurations can nest; null, the default, ends the chain.
  std::shared_ptr<AdsConfig> fallback;
  static void VisitFields(System::FieldList<AdsConfig>& f);
};

// Passed as the registration function of its module in the table inside JsonSampleRegistry.
void RegisterJsonSamples(System::TypeRegistrar& r);
// The runtime and "Velmarin.Tests.Json".
const System::TypeRegistry& JsonSampleRegistry();

}  // namespace Velmarin::Tests::Json
