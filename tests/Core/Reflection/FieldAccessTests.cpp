/*
 * Checks that the fields of registered sample types can be listed, read and written by name while
 * the program runs. The fixture fills one Drawing, and the tests reach into it by field name:
 * ValueView serves the reads, ValueRef also writes. Writes are confirmed by reading back through
 * the reference or by looking at the C++ member itself. Single values travel as Boxed through
 * Assign, whole objects as Instance through Store. A refused write is reported by a false result,
 * and a field, element or key that cannot be had by an invalid view, so neither needs an exception
 * handler.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Platform/Runtime/Activator.h"
#include "Platform/Runtime/Instance.h"
#include "Platform/Runtime/Value.h"
#include "tests/Core/Reflection/SampleTypes.h"

namespace {

using System::Boxed;
using System::Type;
using System::ValueRef;
using System::ValueView;
using Velmarin::Utility::ReflectionUtility;
using namespace Velmarin::Tests;

// Keeps the order and any repeats of the input, so comparing the result with a literal list checks
// order, count and names together. The pointers must not be null.
std::vector<std::string> Names(const std::vector<const System::FieldInfo*>& fields) {
  std::vector<std::string> names;
  for (const auto* field : fields) names.push_back(field->Name());
  return names;
}

// GoogleTest builds a new fixture for each test, so a test may overwrite or clear parts of the
// drawing without affecting the next one.
class FieldAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The returned registry is not used here; the call is made for its effect alone, before any
    // field is looked up.
    SampleRegistry();
    drawing.title = "Plan";
    drawing.origin = {1.5f, -2.0f};
    drawing.layers = {3, 4};
    auto circle = std::make_shared<Circle>();
    circle->label = "wheel";
    circle->radius = 2;
    // Two different dynamic types in one list let the read test tell the element's own type from
    // the declared Shape.
    drawing.shapes = {circle, std::make_shared<Square>()};
    drawing.highlight = std::make_shared<Square>();
    drawing.background = Color::Blue;
    drawing.counters.Add("doors", 2);
    // Two rows of three give the count of 6 that the read test expects. zIndex and revision are
    // left alone on purpose: later checks rely on an empty optional and on 0.
    drawing.grid.Resize(std::array<std::size_t, 2>{2, 3});
  }

  Drawing drawing;
};

// The whole list is compared, so a field that is added, moved or reported twice makes this fail.
// For a derived type its own fields come first and those of the base follow: Sketch gives "draft"
// and then the eleven of Drawing. A null type gives an empty list.
TEST_F(FieldAccessTest, FieldsAreListedOnceInDeclarationOrder) {
  const Type& type = Type::Of<Drawing>();
  std::vector<const System::FieldInfo*> declared(type.DeclaredFields().begin(), type.DeclaredFields().end());
  EXPECT_EQ(Names(declared), (std::vector<std::string>{"title", "origin", "layers", "shapes", "highlight", "background",
                                                       "counters", "zIndex", "grid", "Changed", "revision"}));
  EXPECT_EQ(Names(ReflectionUtility::GetAllFieldsForType(&Type::Of<Sketch>())),
            (std::vector<std::string>{"draft", "title", "origin", "layers", "shapes", "highlight", "background", "counters",
                                      "zIndex", "grid", "Changed", "revision"}));
  EXPECT_EQ(Names(ReflectionUtility::GetAllFieldsForType(&Type::Of<Circle>())), (std::vector<std::string>{"radius", "label"}));
  EXPECT_TRUE(ReflectionUtility::GetAllFieldsForType(nullptr).empty());
}

// Types are compared by address, which works because Type::Of yields the same object for the same
// C++ type.
TEST_F(FieldAccessTest, FieldDescriptorsCarryTypeVisibilityAndMarks) {
  const Type& type = Type::Of<Drawing>();
  const System::FieldInfo* highlight = type.GetDeclaredField("highlight");
  ASSERT_NE(highlight, nullptr);
  // A shared reference reports the type it points to, and the pointer part shows only in the
  // storage kind. An optional differs: zIndex below reports std::optional<int> itself as its field
  // type.
  EXPECT_EQ(&highlight->FieldType(), &Type::Of<IShape>());
  EXPECT_EQ(highlight->Storage().kind, System::StorageKind::Shared);
  EXPECT_EQ(&highlight->DeclaringType(), &type);
  EXPECT_TRUE(highlight->IsPublic());

  const System::FieldInfo* revision = type.GetDeclaredField("revision");
  ASSERT_NE(revision, nullptr);
  EXPECT_TRUE(revision->IsPrivate());
  // Stops the test on a wrong size, since the next line indexes the first former name.
  ASSERT_EQ(revision->FormerNames().size(), 1u);
  EXPECT_EQ(revision->FormerNames()[0], "version");
  EXPECT_TRUE(revision->IsDefined<KeepFieldAttribute>());
  EXPECT_TRUE(revision->IsDefined(Type::Of<KeepFieldAttribute>()));
  // RangeAttribute is in use on Circle's radius, checked below, so this shows that marks belong to
  // one field and do not leak to others.
  EXPECT_FALSE(revision->IsDefined<RangeAttribute>());

  const System::FieldInfo* changed = type.GetDeclaredField("Changed");
  ASSERT_NE(changed, nullptr);
  EXPECT_TRUE(changed->IsNotSerialized());
  EXPECT_TRUE(changed->FieldType().IsDelegate());

  EXPECT_EQ(&type.GetDeclaredField("zIndex")->FieldType(), &Type::Of<std::optional<int>>());
  EXPECT_EQ(type.GetDeclaredField("zIndex")->Storage().kind, System::StorageKind::Optional);

  const auto* range = Type::Of<Circle>().GetDeclaredField("radius")->GetAttribute<RangeAttribute>();
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->max, 10.0f);
}

// Reads through a const view, one kind of field after another. Box().ToString() gives a common
// text form, so numbers, strings and enumerators can be compared in the same way.
TEST_F(FieldAccessTest, ReadsEveryKindOfField) {
  const ValueView view = ValueView::Of(drawing);
  EXPECT_EQ(view.Field("title").Box().ToString(), "Plan");
  ASSERT_NE(view.Field("title").Text(), nullptr);
  EXPECT_EQ(*view.Field("title").Text(), "Plan");

  // A nested value object.
  EXPECT_EQ(view.Field("origin").Field("x").Box().ToString(), "1.5");
  EXPECT_EQ(view.Field("origin").RuntimeType(), &Type::Of<Vector2>());

  // A list of numbers.
  const ValueView layers = view.Field("layers");
  ASSERT_EQ(layers.Count(), 2u);
  EXPECT_EQ(layers.Element(1).Box().ToString(), "4");
  // An index equal to the count gives an invalid view rather than an exception.
  EXPECT_FALSE(layers.Element(2).IsValid());

  // A list of polymorphic references: each element is read as its dynamic type, and the
  // fields of its base types are reached through it.
  const ValueView shapes = view.Field("shapes");
  ASSERT_EQ(shapes.Count(), 2u);
  EXPECT_EQ(shapes.Element(0).RuntimeType(), &Type::Of<Circle>());
  EXPECT_EQ(shapes.Element(0).Field("radius").Box().ToString(), "2");
  EXPECT_EQ(shapes.Element(0).Field("label").Box().ToString(), "wheel");
  EXPECT_EQ(shapes.Element(1).RuntimeType(), &Type::Of<Square>());
  // The lookup goes by the dynamic type: the element is a Square, so the radius that its neighbour
  // has is not found.
  EXPECT_FALSE(shapes.Element(1).Field("radius").IsValid());

  // A reference of an interface type.
  EXPECT_EQ(view.Field("highlight").RuntimeType(), &Type::Of<Square>());
  // The same address comes back, so the view refers to the object held by the field and not to a
  // copy.
  EXPECT_EQ(view.Field("highlight").As<IShape>(), drawing.highlight.get());

  // An enumeration: its number and its name.
  EXPECT_EQ(view.Field("background").EnumValue(), 2);
  EXPECT_EQ(view.Field("background").Box().ToString(), "Blue");

  // A dictionary.
  const ValueView counters = view.Field("counters");
  ASSERT_EQ(counters.Count(), 1u);
  EXPECT_EQ(counters.KeyAt(0).Box().ToString(), "doors");
  EXPECT_EQ(counters.ValueAt(0).Box().ToString(), "2");

  // An optional value and a two-dimensional array.
  EXPECT_TRUE(view.Field("zIndex").IsNull());
  EXPECT_EQ(view.Field("zIndex").RuntimeType(), nullptr);
  EXPECT_EQ(view.Field("grid").Rank(), 2u);
  // Dimensions count from 0, so this is the second one: 2 rows of 3 make 6 elements.
  EXPECT_EQ(view.Field("grid").Length(1), 3u);
  EXPECT_EQ(view.Field("grid").Count(), 6u);

  // The field is private, yet the view reads it like the others.
  EXPECT_EQ(view.Field("revision").Box().ToString(), "0");
  EXPECT_FALSE(view.Field("missing").IsValid());
}

// A view made from a shared_ptr to the base, or from a plain base reference, still finds the
// dynamic type. "draft" is declared by Sketch alone, so reading it proves that the static type
// Drawing was not used.
TEST_F(FieldAccessTest, ReadsThroughAReferenceToABaseType) {
  auto sketch = std::make_shared<Sketch>();
  sketch->title = "rough";
  std::shared_ptr<Drawing> asDrawing = sketch;
  const ValueView view = ValueView::Of(asDrawing);
  EXPECT_EQ(view.RuntimeType(), &Type::Of<Sketch>());
  EXPECT_EQ(view.Field("draft").Box().ToString(), "True");
  EXPECT_EQ(view.Field("title").Box().ToString(), "rough");
  EXPECT_EQ(ValueView::OfObject(*asDrawing).Field("draft").Box().ToString(), "True");
}

// One attempted assignment: the field, the value offered, whether it is taken, and the text the
// field shows afterwards. For a refused value that text is the one from before the attempt.
struct AssignCase {
  std::string field;
  Boxed value;
  bool accepted;
  std::string readBack;  // "<null>" for none
};

TEST_F(FieldAccessTest, AssignIsTypeChecked) {
  // Integers convert when the value fits: 7u goes into the int field, but 1 << 40 is
  // 1099511627776, above the int limit of 2147483647, and is refused. A bool, a fraction or an
  // enumerator is not taken as an int. An enumeration takes its own type or a number, so 0 reads
  // back as "Red", but not a name as text. A null box empties a string.
  const AssignCase cases[] = {
      {"title", Boxed("Paper"), true, "Paper"},
      {"title", Boxed(5), false, "Plan"},
      {"title", Boxed(), true, ""},
      {"revision", Boxed(7), true, "7"},
      {"revision", Boxed(7u), true, "7"},
      {"revision", Boxed(static_cast<long long>(1) << 40), false, "0"},
      {"revision", Boxed(true), false, "0"},
      {"revision", Boxed(2.5), false, "0"},
      {"revision", Boxed(Color::Green), false, "0"},
      {"background", Boxed(Color::Green), true, "Green"},
      {"background", Boxed(0), true, "Red"},
      {"background", Boxed("Green"), false, "Blue"},
      {"zIndex", Boxed(3), true, "3"},
      {"zIndex", Boxed("x"), false, "<null>"},
      {"zIndex", Boxed(-1LL), true, "-1"},
      {"layers", Boxed(1), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field + " = " + c.value.ToString());
    // A new target for each row keeps an accepted value from showing up as the starting value of
    // the next row.
    Drawing target;
    target.title = "Plan";
    target.background = Color::Blue;
    const ValueRef field = ValueRef::Of(target).Field(c.field);
    ASSERT_TRUE(field.IsValid());
    EXPECT_EQ(field.Assign(c.value), c.accepted);
    // The row for the list checks only the refusal; its readBack entry is not used.
    if (c.field != "layers") {
      // Null is tested first, so that an empty optional shows as "<null>" and is not boxed.
      EXPECT_EQ(field.IsNull() ? "<null>" : field.Box().ToString(), c.readBack);
    }
  }
}

TEST_F(FieldAccessTest, WritesNestedObjectsListsAndArrays) {
  const ValueRef ref = ValueRef::Of(drawing);

  EXPECT_TRUE(ref.Field("origin").Field("y").Assign(Boxed(4.25)));
  EXPECT_EQ(drawing.origin.y, 4.25f);

  // Append first adds the element and returns a reference to it; the value is assigned in a second
  // step.
  const ValueRef appended = ref.Field("layers").Append();
  ASSERT_TRUE(appended.IsValid());
  EXPECT_TRUE(appended.Assign(Boxed(9)));
  EXPECT_EQ(drawing.layers, (std::vector<int>{3, 4, 9}));

  EXPECT_TRUE(ref.Field("grid").Resize(std::array<std::size_t, 2>{3, 2}));
  // Element takes one flat index with the last dimension running fastest. In the new 3 by 2 shape
  // index 3 is 1 * 2 + 1, which is row 1, column 1.
  EXPECT_TRUE(ref.Field("grid").Element(3).Assign(Boxed(8)));
  EXPECT_EQ(drawing.grid.At(1, 1), 8);
  // The number of lengths must match the rank: one length for a two-dimensional array is refused.
  EXPECT_FALSE(ref.Field("grid").Resize(std::array<std::size_t, 1>{4}));

  // Emplace gives the empty optional a value, 0 for an int, and returns a reference to that inner
  // value, so the following Assign changes the drawing itself.
  const ValueRef z = ref.Field("zIndex").Emplace();
  ASSERT_TRUE(z.IsValid());
  EXPECT_EQ(drawing.zIndex, 0);
  EXPECT_TRUE(z.Assign(Boxed(5)));
  EXPECT_EQ(drawing.zIndex, 5);
  ref.Field("zIndex").SetNull();
  EXPECT_FALSE(drawing.zIndex.has_value());

  EXPECT_TRUE(ref.Field("revision").Assign(Boxed(12)));
  EXPECT_EQ(drawing.Revision(), 12);

  EXPECT_TRUE(ref.Field("layers").Clear());
  EXPECT_TRUE(drawing.layers.empty());
}

// Add returns a reference to the value of the new key. For a key already present it returns an
// invalid one and leaves the entry as it was, so "doors" still holds 2 and the size counts only
// "windows" as new.
TEST_F(FieldAccessTest, DictionaryRefusesADuplicateKey) {
  const ValueRef counters = ValueRef::Of(drawing).Field("counters");
  const ValueRef windows = counters.Add("windows");
  ASSERT_TRUE(windows.IsValid());
  EXPECT_TRUE(windows.Assign(Boxed(6)));
  EXPECT_FALSE(counters.Add("doors").IsValid());
  ASSERT_EQ(drawing.counters.size(), 2u);
  EXPECT_EQ(*drawing.counters.Find("doors"), 2);
  EXPECT_EQ(*drawing.counters.Find("windows"), 6);
}

TEST_F(FieldAccessTest, ReferencesTakeOnlyObjectsOfTheirDeclaredType) {
  const ValueRef ref = ValueRef::Of(drawing);
  const System::Instance circle = System::Activator::CreateInstance(Type::Of<Circle>());

  // Into a list of Shape and into an IShape reference.
  const ValueRef element = ref.Field("shapes").Append();
  EXPECT_TRUE(element.Store(circle));
  // The list and the instance share one object; storing a reference does not copy it.
  EXPECT_EQ(drawing.shapes.back().get(), circle.As<Shape>().get());
  EXPECT_TRUE(ref.Field("highlight").Store(circle));
  EXPECT_EQ(drawing.highlight.get(), circle.As<IShape>().get());

  // Objects of other types are refused, and the slot keeps its value.
  EXPECT_FALSE(ref.Field("highlight").Store(System::Activator::CreateInstance(Type::Of<Unrelated>())));
  EXPECT_FALSE(ref.Field("highlight").Store(System::Instance::Of(std::make_shared<Triangle>())));
  EXPECT_FALSE(ref.Field("highlight").Assign(Boxed(std::make_shared<Unrelated>())));
  EXPECT_EQ(drawing.highlight.get(), circle.As<IShape>().get());

  // A boxed object of a fitting type is taken.
  auto square = std::make_shared<Square>();
  EXPECT_TRUE(ref.Field("highlight").Assign(Boxed(square)));
  // The cast gives both sides the same pointer type; a base part may lie at another address than
  // the whole object.
  EXPECT_EQ(drawing.highlight.get(), static_cast<IShape*>(square.get()));

  // A value object is copied in only when it is exactly the field's type.
  System::Instance origin = System::Activator::CreateInstance(Type::Of<Vector2>());
  origin.As<Vector2>()->x = 7;
  EXPECT_TRUE(ref.Field("origin").Store(origin));
  EXPECT_EQ(drawing.origin.x, 7.0f);
  EXPECT_FALSE(ref.Field("origin").Store(circle));

  // An empty reference of an abstract type cannot be made in place; null stores none.
  drawing.highlight.reset();
  EXPECT_FALSE(ref.Field("highlight").Emplace().IsValid());
  EXPECT_TRUE(ref.Field("highlight").Store(System::Instance()));
  EXPECT_TRUE(ref.Field("highlight").IsNull());
}

// An object made from its descriptor alone is changed through Value() and then read through As.
// Both reach the same object, so the writes show up in the members.
TEST_F(FieldAccessTest, CreatedInstancesAreWrittenThroughTheirDescriptor) {
  const System::Instance created = System::Activator::CreateInstance(Type::Of<Circle>());
  ASSERT_TRUE(created);
  EXPECT_EQ(created.GetType(), &Type::Of<Circle>());
  EXPECT_TRUE(created.Value().Field("label").Assign(Boxed("rim")));
  EXPECT_TRUE(created.Value().Field("radius").Assign(Boxed(3)));
  EXPECT_EQ(created.As<Circle>()->label, "rim");
  EXPECT_EQ(created.As<Circle>()->radius, 3.0);
  // Asking for a type that the object does not have gives null and does not throw.
  EXPECT_EQ(created.As<Unrelated>(), nullptr);

  // Wraps the object again through an interface pointer. The dynamic type is recovered, and Get
  // returns the same address as the first handle, so identity does not depend on the pointer type
  // used for wrapping.
  const System::Instance seen = System::Instance::Of(std::shared_ptr<IShape>(created.As<Circle>()));
  EXPECT_EQ(seen.GetType(), &Type::Of<Circle>());
  EXPECT_EQ(seen.Get(), created.Get());
}

}  // namespace
