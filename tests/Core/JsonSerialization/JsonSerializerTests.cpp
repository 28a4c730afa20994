/*
 * Checks the exact text the serializer produces for the sample types, which fields it selects and
 * which errors it logs. A test fills a sample, serializes it and compares the whole text, or
 * searches for a fragment where the type has many other fields. Key order is part of the
 * expectation and follows the order in VisitFields, own fields before those of the base. The log
 * and the Errors() list come from the shared fixture, and several tests hand the text back to the
 * parser to show that it can still be read.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/JsonSerializer/JsonObjectUtility.h"
#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Core/Modules/JsonSerializer/JsonProperty.h"
#include "Core/Modules/JsonSerializer/JsonSerializer.h"
#include "tests/Core/JsonSerialization/JsonTestSupport.h"

namespace Velmarin::Tests::Json {
namespace {

using Serialization::Json::JsonObjects;
using Serialization::Json::JsonObjectType;
using Serialization::Json::JsonObjectUtility;
using Serialization::Json::JsonProperty;
using Serialization::Json::JsonSerializationArgs;
using Serialization::Json::JsonSerializer;
using System::Type;
using TextLayer = Serialization::Json::Json;

// Adds nothing to the shared fixture; it gives these tests their suite name and is the base of the
// two parameterized suites below.
class JsonSerializerTest : public JsonSerializationTest {};

// Keeps the order of the fields, so comparing the result checks the sequence as well as the
// selection.
std::vector<std::string> Names(const std::vector<const System::FieldInfo*>& fields) {
  std::vector<std::string> names;
  for (const auto* field : fields) names.push_back(field->Name());
  return names;
}

// Gives every int field a different number, so a value under the wrong key is noticed at once. The
// event has no number to set, and engineReference stays null.
void FillNumbered(Selection& s) {
  s.plain = 1;
  s.skipped = 2;
  s.transient = 3;
  s.kept = 4;
  s.constant = 6;
  s.leftOut = 7;
  s.secret = 8;
  s.marked = 9;
  s.engineField = 10;
  s.vetoed = 11;
  s.inherited = 12;
}

TEST_F(JsonSerializerTest, WritesPublicFieldsAndNoneAsNull) {
  EXPECT_EQ(JsonObjects::SerializeToString(Basic{}), R"({"a":1,"b":null})");
  EXPECT_EQ(JsonObjects::SerializeToString(std::make_shared<Basic>()), R"({"a":1,"b":null})");
  // The second argument switches to the indented form: one tab per level, a space after the colon
  // and no newline at the end.
  EXPECT_EQ(JsonObjects::SerializeToString(Basic{}, true), "{\n\t\"a\": 1,\n\t\"b\": null\n}");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(JsonSerializerTest, SelectsFieldsByVisibilityMarkersAndKind) {
  const Type& type = Type::Of<Selection>();
  // Own fields first, then the base's; constants, delegates, unmarked private and vetoed
  // fields never take part.
  EXPECT_EQ(Names(JsonObjectUtility::GetSerializableFields(&type)),
            (std::vector<std::string>{"plain", "kept", "leftOut", "marked", "engineField", "engineReference", "inherited"}));
  // leftOut is an ordinary public field until its attribute is passed in here; the selection
  // without this list still contains it.
  const Type* ignored[] = {&Type::Of<LeaveOutAttribute>()};
  EXPECT_EQ(Names(JsonObjectUtility::GetSerializableFields(&type, ignored)),
            (std::vector<std::string>{"plain", "kept", "marked", "engineField", "engineReference", "inherited"}));
  // A null type is accepted and yields no fields.
  EXPECT_TRUE(JsonObjectUtility::GetSerializableFields(nullptr).empty());

  Selection selection;
  FillNumbered(selection);
  EXPECT_EQ(JsonObjects::SerializeToString(selection),
            R"({"plain":1,"kept":4,"leftOut":7,"marked":9,"engineField":10,"engineReference":null,"inherited":12})");
  JsonSerializationArgs args;
  // The same exclusion as above, now reaching the field selection through the arguments of a whole
  // serialization.
  args.dontSerializeFieldAttributesTypes = {&Type::Of<LeaveOutAttribute>()};
  EXPECT_EQ(JsonSerializer::Serialize(JsonSerializer::ViewOf(selection), {}, args),
            R"({"plain":1,"kept":4,"marked":9,"engineField":10,"engineReference":null,"inherited":12})");
}

TEST_F(JsonSerializerTest, NumberTypesAreTheIntegersAndFloatingTypes) {
  EXPECT_EQ(JsonObjectUtility::NumberTypes().size(), 10u);
  for (const Type* type : JsonObjectUtility::NumberTypes()) EXPECT_TRUE(JsonObjectUtility::IsNumberType(*type)) << type->FullName();
  // long long can be a different C++ type from std::int64_t, for example where the latter is long,
  // and must count as a number all the same.
  EXPECT_TRUE(JsonObjectUtility::IsNumberType(Type::Of<long long>()));
  // Not being a number type does not mean being written in quotes: plain characters and enums
  // still come out as digits, 65 and 2 for example.
  EXPECT_FALSE(JsonObjectUtility::IsNumberType(Type::Of<bool>()));
  EXPECT_FALSE(JsonObjectUtility::IsNumberType(Type::Of<char16_t>()));
  EXPECT_FALSE(JsonObjectUtility::IsNumberType(Type::Of<Number>()));
}

// One row of the table below: the three enum values to set and the complete text expected for
// them.
struct EnumCase {
  const char* name;
  Number value;
  Number named;
  Spoken spoken;
  std::string json;
};

class EnumWriting : public JsonSerializerTest, public ::testing::WithParamInterface<EnumCase> {};

TEST_P(EnumWriting, WritesNumbersOrNames) {
  EnumHolder holder;
  holder.value = GetParam().value;
  holder.named = GetParam().named;
  holder.spoken = GetParam().spoken;
  EXPECT_EQ(JsonObjects::SerializeToString(holder), GetParam().json);
}

// Casting 7 and -3 is well defined, because a scoped enum has int as its underlying type and can
// hold any int.
INSTANTIATE_TEST_SUITE_P(
    Values, EnumWriting,
    ::testing::Values(EnumCase{"Defined", Number::Two, Number::Two, Spoken::Two, R"({"value":2,"named":"Two","spoken":"Two"})"},
                      EnumCase{"Zero", Number::Zero, Number::Zero, Spoken::Zero, R"({"value":0,"named":"Zero","spoken":"Zero"})"},
                      // A value without a name keeps its number, also in quotes.
                      EnumCase{"Undefined", static_cast<Number>(7), static_cast<Number>(7), static_cast<Spoken>(-3),
                               R"({"value":7,"named":"7","spoken":"-3"})"}),
    CaseName());

TEST_F(JsonSerializerTest, WritesScalarsInTheInvariantCulture) {
  Scalars s;
  s.c = u'A';
  s.quotedChar = u'A';
  s.flag = true;
  s.quotedFlag = true;
  s.d = 0.1;
  // Must print as 0.1. Widened to double first, the nearest float would show up as
  // 0.10000000149011612.
  s.f = 0.1f;
  s.i8 = -5;
  s.u8 = 200;
  s.i16 = -300;
  s.u16 = 60000;
  // Above the largest signed 32-bit value. Together with the 64-bit limits below, it would expose
  // a detour through a narrower or signed type, or through double.
  s.u32 = 4000000000u;
  s.i64 = std::numeric_limits<std::int64_t>::min();
  s.u64 = std::numeric_limits<std::uint64_t>::max();
  s.maybe = 12;
  EXPECT_EQ(JsonObjects::SerializeToString(s),
            R"({"c":65,"quotedChar":"A","flag":true,"quotedFlag":"true","d":0.1,"f":0.1,"i8":-5,"u8":200,"i16":-300,)"
            R"("u16":60000,"u32":4000000000,"i64":-9223372036854775808,"u64":18446744073709551615,"maybe":12})");

  // Large and small magnitudes switch to an exponent with a capital E, a sign and at least two
  // digits: 1E+15 and 1.5E-07.
  s.d = 1e15;
  s.f = 1.5e-7f;
  const std::string json = JsonObjects::SerializeToString(s);
  EXPECT_NE(json.find(R"("d":1E+15,"f":1.5E-07,)"), std::string::npos) << json;
}

// JSON has no literal for these values, so they are written as quoted names, inside an object as
// well as at the top level.
TEST_F(JsonSerializerTest, WritesNaNAndInfinitiesAsStrings) {
  Scalars s;
  s.d = std::numeric_limits<double>::quiet_NaN();
  s.f = -std::numeric_limits<float>::infinity();
  const std::string json = JsonObjects::SerializeToString(s);
  EXPECT_NE(json.find(R"("d":"NaN","f":"-Infinity",)"), std::string::npos) << json;
  EXPECT_EQ(JsonObjects::SerializeToString(std::numeric_limits<double>::infinity()), R"("Infinity")");
  // The text stays JSON: the parser reads it without complaint.
  EXPECT_NO_THROW(TextLayer::GetPropertyTreeFromJson(json));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(JsonSerializerTest, WritesAliasesAndEscapesEveryKey) {
  Aliased aliased;
  aliased.value = 5;
  EXPECT_EQ(JsonObjects::SerializeToString(aliased), R"({"x":5})");

  OddKey odd;
  odd.value = 3;
  const std::string json = JsonObjects::SerializeToString(odd);
  EXPECT_EQ(json, R"({"a\"b\\c":3})");
  // Reading the text back must give the unescaped key again, which shows that escaping loses
  // nothing.
  EXPECT_EQ(TextLayer::GetPropertyTreeFromJson(json)->GetProperty("a\"b\\c")->Value(), "3");
  // A key passed with the value gives a bare "key":value pair without braces, and that key is
  // escaped in the same way.
  EXPECT_EQ(JsonSerializer::Serialize(JsonSerializer::ViewOf(5), "k\"ey"), R"("k\"ey":5)");
}

TEST_F(JsonSerializerTest, TagsObjectsWhoseDeclaredTypeIsAbstract) {
  ShapeHolder holder;
  auto circle = std::make_shared<Circle>();
  circle->radius = 2;
  holder.shape = circle;
  holder.item = std::make_shared<Item>(3);
  holder.shapes = {std::make_shared<Square>()};
  // The field's declared type is an interface: the tag comes first. A concrete field and
  // list elements are written without one.
  EXPECT_EQ(JsonObjects::SerializeToString(holder),
            R"({"shape":{"core_InstanceType":"Velmarin.Tests.Json.Circle, Velmarin.Tests.Json","radius":2},)"
            R"("item":{"v":3},"shapes":[{"side":1}]})");
}

TEST_F(JsonSerializerTest, TagsTypesThatAskForItAlsoAsElementsAndInDerivedTypes) {
  Collections c;
  auto derived = std::make_shared<DerivedTagged>();
  derived->extra = 2;
  // Holds one object of the tagged type and one of a derived type. Each tag names the actual
  // class, and in the derived object "extra" comes before the inherited "t".
  c.tagged = {std::make_shared<Tagged>(), derived};
  const std::string json = JsonObjects::SerializeToString(c);
  EXPECT_NE(json.find(R"("tagged":[{"core_InstanceType":"Velmarin.Tests.Json.Tagged, Velmarin.Tests.Json","t":0},)"
                      R"({"core_InstanceType":"Velmarin.Tests.Json.DerivedTagged, Velmarin.Tests.Json","extra":2,"t":0}])"),
            std::string::npos)
      << json;
}

TEST_F(JsonSerializerTest, WritesDictionariesAndRefusesClassKeys) {
  Collections c;
  c.counts.Add("one", 1);
  c.counts.Add("two", 2);
  c.itemsByName.Add("a\"", std::make_shared<Item>(4));
  // The map has no entries, so it is the key type that is refused and not a particular key. The
  // fields after it are still written.
  c.shapeKeyed = std::make_shared<ShapeKeyedMap>();
  const std::string json = JsonObjects::SerializeToString(c);
  EXPECT_NE(json.find(R"("counts":{"one":1,"two":2},)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("shapeKeyed":null,"itemsByName":{"a\"":{"v":4}}})"), std::string::npos) << json;
  EXPECT_EQ(Errors(), std::vector<std::string>{"Type Velmarin.Tests.Json.Circle can't be used as a key in serialized dictionary!"});
}

struct ArrayCase {
  const char* name;
  std::vector<std::size_t> lengths;
  std::string json;
};

class ArrayWriting : public JsonSerializerTest, public ::testing::WithParamInterface<ArrayCase> {};

// Arrays of every rank, filled with 1, 2, 3, ... in row-major order.
TEST_P(ArrayWriting, WritesNestedArraysRowMajor) {
  // The rank of an Array is a template argument and cannot be chosen at run time, so the number of
  // lengths picks one of three branches. Anything other than one or two lengths is taken as rank
  // 3.
  const auto& lengths = GetParam().lengths;
  // Generic, so one body serves all ranks. Iteration runs flat over the elements with the last
  // index moving fastest: lengths {2, 3} hold 1 to 6 and are written as [[1,2,3],[4,5,6]].
  auto fill = [](auto& array) {
    int n = 0;
    for (int& element : array) element = ++n;
  };
  std::string json;
  if (lengths.size() == 1) {
    System::Array<int> a;
    a.Resize(lengths);
    fill(a);
    json = JsonObjects::SerializeToString(a);
  } else if (lengths.size() == 2) {
    System::Array<int, 2> a;
    a.Resize(lengths);
    fill(a);
    json = JsonObjects::SerializeToString(a);
  } else {
    System::Array<int, 3> a;
    a.Resize(lengths);
    fill(a);
    json = JsonObjects::SerializeToString(a);
  }
  EXPECT_EQ(json, GetParam().json);
}

// An array without elements is written as a single [] even if its first length is 2; the rows of
// {2, 0} do not appear as [[],[]].
INSTANTIATE_TEST_SUITE_P(Shapes, ArrayWriting,
                         ::testing::Values(ArrayCase{"Empty", {0}, "[]"}, ArrayCase{"Line", {3}, "[1,2,3]"},
                                           ArrayCase{"TwoByTwo", {2, 2}, "[[1,2],[3,4]]"},
                                           ArrayCase{"TwoByThree", {2, 3}, "[[1,2,3],[4,5,6]]"},
                                           ArrayCase{"ThreeByOne", {3, 1}, "[[1],[2],[3]]"},
                                           ArrayCase{"NoColumns", {2, 0}, "[]"},
                                           ArrayCase{"Cube", {2, 2, 2}, "[[[1,2],[3,4]],[[5,6],[7,8]]]"}),
                         CaseName());

TEST_F(JsonSerializerTest, WritesJaggedArraysAndLists) {
  // The array only sets the outer length to 3. The last row is never assigned and is therefore
  // expected as [].
  System::Array<System::Array<int>> jagged(std::array<std::size_t, 1>{3});
  jagged[0] = {1};
  jagged[1] = {2, 3};
  EXPECT_EQ(JsonObjects::SerializeToString(jagged), "[[1],[2,3],[]]");
  EXPECT_EQ(JsonObjects::SerializeToString(std::vector<std::string>{"a", "b\n"}), R"(["a","b\n"])");
  // A null element is written as null and not skipped, so the elements after it keep their index.
  EXPECT_EQ(JsonObjects::SerializeToString(std::vector<std::shared_ptr<Item>>{nullptr, std::make_shared<Item>(1)}),
            R"([null,{"v":1}])");
}

TEST_F(JsonSerializerTest, WritesTreesCustomObjectsAndDirectCollections) {
  Extras extras;
  // The source has "k" before "n" but the expected text has them the other way round: the plain
  // value is written ahead of the nested list.
  extras.tree = TextLayer::GetPropertyTreeFromJson(R"({"k":[1,"x"],"n":null})");
  extras.custom = std::make_shared<Custom>();
  extras.custom->payload = "hi";
  // Declared merely as System::Object, yet written with the fields of its actual class and without
  // a type tag.
  extras.anything = std::make_shared<Item>(5);
  EXPECT_EQ(JsonObjects::SerializeToString(extras),
            R"({"tree":{"n":null,"k":[1,"x"]},"custom":{"p":"custom:hi"},"callbacked":null,"anything":{"v":5}})");
  EXPECT_EQ(JsonObjects::SerializeToString(NamedBag{}), R"({"name":"bag"})");
}

TEST_F(JsonSerializerTest, WritesTopLevelScalarsAndKeys) {
  EXPECT_EQ(JsonObjects::SerializeToString(5), "5");
  EXPECT_EQ(JsonObjects::SerializeToString(std::string("a\"b")), R"("a\"b")");
  EXPECT_EQ(JsonObjects::SerializeToString(nullptr), "null");
  EXPECT_EQ(JsonObjects::SerializeToString(std::shared_ptr<Item>()), "null");
  EXPECT_EQ(JsonObjects::SerializeToString(u'A'), "65");
  EXPECT_EQ(JsonSerializer::Serialize(JsonSerializer::ViewOf(Item(2)), "item"), R"("item":{"v":2})");

  const auto tree = JsonObjects::SerializeToPropertyTree(Basic{});
  // The cast reaches ObjectType. The value is held as the text "1", and the type recorded beside
  // it says that it is a number.
  const auto a = std::dynamic_pointer_cast<JsonProperty>(tree->GetProperty("a"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Value(), "1");
  EXPECT_EQ(a->ObjectType(), JsonObjectType::Number);
}

TEST_F(JsonSerializerTest, AReferenceCycleEndsInNullInsteadOfOverflowingTheStack) {
  auto node = std::make_shared<Node>();
  node->id = 1;
  // The node is its own successor, so following next would never end without a limit on the depth.
  node->next = node;
  const std::string json = JsonObjects::SerializeToString(node);
  // Breaks the cycle after writing; otherwise the node would own itself and never be freed.
  node->next.reset();
  EXPECT_NE(json.find(R"({"id":1,"next":null})"), std::string::npos);
  // One error for the whole cut, not one per level written.
  EXPECT_EQ(Errors().size(), 1u);
  // Still within what the reader accepts.
  EXPECT_NO_THROW(TextLayer::GetPropertyTreeFromJson(json));
}

TEST_F(JsonSerializerTest, GenericDataFieldsWithoutProviderAreLeftOut) {
  // The field is dropped together with its key instead of being written as null or 0, and the rest
  // of the object is unaffected. The error names the type of the field, not its name.
  EXPECT_EQ(JsonObjects::SerializeToString(NoProvider{}), R"({"before":1,"after":2})");
  EXPECT_EQ(Errors(), std::vector<std::string>{"Could not serialize generic data of the System.Int32"});
}

TEST_F(JsonSerializerTest, GenericDataFieldsAreWrittenFromTheProvidersData) {
  GenericNode node;
  node.fromData = 99;  // not used: the data decides
  // An empty tree gives each generic field the default of its type, so the 99 set above must not
  // appear.
  EXPECT_EQ(JsonObjects::SerializeToString(node), R"({"plain":4,"fromData":0,"mode":"Zero","missing":null,"values":[]})");

  // Covers the conversions in one go: " 42" is read despite the leading blank, "2" becomes the
  // enum name "Two", and "missing" is built from the data although its pointer is null. The
  // children "0" and "1" are list positions; "x" is no number, so that element becomes 0 and is
  // reported with its path, values/1.
  node.data = TextLayer::GetPropertyTreeFromJson(
      R"({"fromData":{"core_InstanceValue":" 42"},"mode":{"core_InstanceValue":"2"},)"
      R"("missing":{"v":{"core_InstanceValue":"9"}},"values":{"0":{"core_InstanceValue":"5"},"1":{"core_InstanceValue":"x"}}})");
  EXPECT_EQ(JsonObjects::SerializeToString(node), R"({"plain":4,"fromData":42,"mode":"Two","missing":{"v":9},"values":[5,0]})");
  EXPECT_EQ(Errors(), std::vector<std::string>{"Can't parse and match type for field: values/1 with value 'x'"});
}

}  // namespace
}  // namespace Velmarin::Tests::Json
