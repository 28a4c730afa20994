/*
 * Turns JSON text and property trees into typed C++ objects and compares the result, from single
 * leaf values up to nested arrays and tagged types. Many tests send a short text through Read and
 * look at the object's fields; others call JsonDeserializer directly with a type, a tree or a
 * field key. Two outcomes are kept apart: a leaf that does not fit its field is logged and
 * defaulted, while malformed text and types that cannot be created reach the caller as exceptions.
 * Tests therefore check the log beside the object, since a default value alone does not show
 * whether the mismatch was reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/JsonSerializer/InvalidJsonFormatException.h"
#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/JsonSerializer/JsonDeserializer.h"
#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/JsonSerialization/JsonTestSupport.h"

namespace Velmarin::Tests::Json {
namespace {

using Serialization::Json::DeserializationArgs;
using Serialization::Json::InvalidJsonFormatException;
using Serialization::Json::JsonDeserializer;
using Serialization::Json::JsonObjects;
using Serialization::Json::JsonObjectType;
using Serialization::Json::StringNullTreatment;
using System::Boxed;
using System::Type;
using TextLayer = Serialization::Json::Json;

class JsonDeserializerTest : public JsonSerializationTest {
 protected:
  // Takes the whole path from text to object, so a format error in the text surfaces here as well.
  // The treatment decides what null and the text "null" mean for a field, which the NullTreatments
  // cases below spell out.
  template <class T>
  std::shared_ptr<T> Read(const std::string& json, StringNullTreatment treatment = StringNullTreatment::Default) {
    return JsonObjects::DeserializeFromString<T>(json, treatment);
  }
};

// Builds the expected log text, which must equal the logged one letter for letter because the
// tests compare whole strings. Mismatch("count", "1.5") gives: Can't parse and match type for
// field: count with value '1.5'.
std::string Mismatch(const std::string& field, const std::string& value) {
  return "Can't parse and match type for field: " + field + " with value '" + value + "'";
}

// ---- Leaf conversion

struct ParseCase {
  const char* name;
  // May be null: the NoType row passes no type and expects the conversion to fail with a null box.
  const Type* type;
  std::string text;
  // The form the text had in the JSON. It changes the result: "7" as a String is the character 7,
  // while "7" as a Number is the character with code 7.
  JsonObjectType objectType;
  // The expected return value. False does not mean that the box is left alone: it must then hold
  // the default named by kind and value.
  bool converts;
  // Checked after failures too, so a failed conversion to bool must still leave a Boolean and not
  // an empty box.
  Boxed::Kind kind;
  std::string value;  // the boxed value's invariant text
};

class TryParseValueTypeTable : public JsonDeserializerTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(TryParseValueTypeTable, ConvertsOrGivesTheDefault) {
  const ParseCase& c = GetParam();
  // The box starts with a value that no row expects. If a failed conversion left it untouched, the
  // 123 would show up in the comparisons below.
  Boxed value(123);
  EXPECT_EQ(JsonDeserializer::TryParseValueType(c.type, c.text, value, c.objectType), c.converts);
  EXPECT_EQ(value.GetKind(), c.kind);
  EXPECT_EQ(value.ToString(), c.value);
}

// In the rows below, S marks text that was quoted in the JSON and N a bare number.
const auto S = JsonObjectType::String;
const auto N = JsonObjectType::Number;
using K = Boxed::Kind;

// Letter case and surrounding blanks do not matter, so " FALSE " converts. Only the two words
// count as booleans: neither "yes" nor the number 1 is accepted, and both leave False.
INSTANTIATE_TEST_SUITE_P(
    Booleans, TryParseValueTypeTable,
    ::testing::Values(ParseCase{"True", &Type::Of<bool>(), "true", S, true, K::Boolean, "True"},
                      ParseCase{"UpperWithBlanks", &Type::Of<bool>(), " FALSE ", S, true, K::Boolean, "False"},
                      ParseCase{"Yes", &Type::Of<bool>(), "yes", S, false, K::Boolean, "False"},
                      ParseCase{"One", &Type::Of<bool>(), "1", N, false, K::Boolean, "False"}),
    CaseName());

// A single quoted character stands for itself, and longer quoted text is tried as a code: "7"
// stays the digit, "65" becomes A, and "AB" is neither and fails. The result is one UTF-16 code
// unit, so 70000 is above the limit of 65535 and a supplementary character, which needs two units,
// fails as well. Failures leave the character with code 0; it is written as std::string(1, '\0')
// because a literal "\0" would make an empty string.
INSTANTIATE_TEST_SUITE_P(
    Characters, TryParseValueTypeTable,
    ::testing::Values(ParseCase{"Letter", &Type::Of<char16_t>(), "A", S, true, K::Char, "A"},
                      ParseCase{"Code", &Type::Of<char16_t>(), "65", N, true, K::Char, "A"},
                      ParseCase{"QuotedCode", &Type::Of<char16_t>(), "65", S, true, K::Char, "A"},
                      ParseCase{"QuotedDigit", &Type::Of<char16_t>(), "7", S, true, K::Char, "7"},
                      // The writer writes U+0007 as 7: a number is always a code.
                      ParseCase{"DigitNumber", &Type::Of<char16_t>(), "7", N, true, K::Char, "\a"},
                      ParseCase{"NonAscii", &Type::Of<char16_t>(), "\xC3\xA9", S, true, K::Char, "\xC3\xA9"},
                      ParseCase{"Supplementary", &Type::Of<char16_t>(), "\xF0\x9F\x98\x80", S, false, K::Char,
                                std::string(1, '\0')},
                      ParseCase{"TooLarge", &Type::Of<char16_t>(), "70000", N, false, K::Char, std::string(1, '\0')},
                      ParseCase{"TwoLetters", &Type::Of<char16_t>(), "AB", S, false, K::Char, std::string(1, '\0')},
                      ParseCase{"Empty", &Type::Of<char16_t>(), "", S, false, K::Char, std::string(1, '\0')}),
    CaseName());

// Quoted numbers may carry blanks, thousands separators, a currency sign, a sign on either side or
// parentheses, which negate: "(5)" gives -5. Values out of range still convert: 1e400 becomes
// Infinity, -1e-400 becomes -0, and 3.5e38 is too large for a float only. Incomplete or doubled
// parts such as "1e", "(5" and "--5" fail and leave 0. The currency literal is split in two
// because the digit 5 directly after \xA4 would be read as part of the hexadecimal escape.
INSTANTIATE_TEST_SUITE_P(
    Floating, TryParseValueTypeTable,
    ::testing::Values(ParseCase{"Plain", &Type::Of<double>(), "0.1", N, true, K::Double, "0.1"},
                      ParseCase{"Thousands", &Type::Of<double>(), " 1,234.5 ", S, true, K::Double, "1234.5"},
                      ParseCase{"Parentheses", &Type::Of<double>(), "(5)", S, true, K::Double, "-5"},
                      ParseCase{"TrailingSign", &Type::Of<double>(), "5-", S, true, K::Double, "-5"},
                      ParseCase{"LeadingPlus", &Type::Of<double>(), "+5", S, true, K::Double, "5"},
                      ParseCase{"Currency", &Type::Of<double>(), "\xC2\xA4" "5.5", S, true, K::Double, "5.5"},
                      ParseCase{"TrailingCurrency", &Type::Of<double>(), "5\xC2\xA4", S, true, K::Double, "5"},
                      ParseCase{"Exponent", &Type::Of<double>(), "1e3", N, true, K::Double, "1000"},
                      ParseCase{"NegativeExponent", &Type::Of<double>(), "-1.5E-2", N, true, K::Double, "-0.015"},
                      ParseCase{"NoWholePart", &Type::Of<double>(), ".5", S, true, K::Double, "0.5"},
                      ParseCase{"NoFraction", &Type::Of<double>(), "5.", S, true, K::Double, "5"},
                      ParseCase{"NaN", &Type::Of<double>(), "NaN", S, true, K::Double, "NaN"},
                      ParseCase{"Infinity", &Type::Of<double>(), "infinity", S, true, K::Double, "Infinity"},
                      ParseCase{"NegativeInfinity", &Type::Of<double>(), "-Infinity", S, true, K::Double, "-Infinity"},
                      ParseCase{"Overflow", &Type::Of<double>(), "1e400", N, true, K::Double, "Infinity"},
                      ParseCase{"Underflow", &Type::Of<double>(), "-1e-400", N, true, K::Double, "-0"},
                      ParseCase{"Smallest", &Type::Of<double>(), "5E-324", N, true, K::Double, "5E-324"},
                      ParseCase{"Letters", &Type::Of<double>(), "abc", S, false, K::Double, "0"},
                      ParseCase{"Empty", &Type::Of<double>(), "", S, false, K::Double, "0"},
                      ParseCase{"ExponentWithoutDigits", &Type::Of<double>(), "1e", S, false, K::Double, "0"},
                      ParseCase{"TwoSigns", &Type::Of<double>(), "--5", S, false, K::Double, "0"},
                      ParseCase{"OpenParenthesis", &Type::Of<double>(), "(5", S, false, K::Double, "0"},
                      ParseCase{"SeparatorFirst", &Type::Of<double>(), ",5", S, false, K::Double, "0"},
                      ParseCase{"Hexadecimal", &Type::Of<double>(), "0x10", S, false, K::Double, "0"},
                      ParseCase{"Single", &Type::Of<float>(), "0.1", N, true, K::Single, "0.1"},
                      ParseCase{"SingleOverflow", &Type::Of<float>(), "3.5e38", N, true, K::Single, "Infinity"}),
    CaseName());

// Integers are stricter than doubles: "5.0", "1e3" and "1,000" fail here although they are whole
// numbers. Overflow also fails and leaves 0 instead of wrapping or saturating. The 8-bit and
// 16-bit types are boxed as Int32 or UInt32 but keep their own limits, so -128 fits an int8 and
// 128 does not. An unsigned type takes "-0" but not "-1". An optional converts as the type it
// holds.
INSTANTIATE_TEST_SUITE_P(
    Integers, TryParseValueTypeTable,
    ::testing::Values(ParseCase{"Plus", &Type::Of<int>(), "+5", S, true, K::Int32, "5"},
                      ParseCase{"Blanks", &Type::Of<int>(), " -5 ", S, true, K::Int32, "-5"},
                      ParseCase{"Fraction", &Type::Of<int>(), "5.0", N, false, K::Int32, "0"},
                      ParseCase{"Exponent", &Type::Of<int>(), "1e3", N, false, K::Int32, "0"},
                      ParseCase{"Int32Overflow", &Type::Of<int>(), "2147483648", N, false, K::Int32, "0"},
                      ParseCase{"Int32Min", &Type::Of<int>(), "-2147483648", N, true, K::Int32, "-2147483648"},
                      ParseCase{"Empty", &Type::Of<int>(), "", S, false, K::Int32, "0"},
                      ParseCase{"SignOnly", &Type::Of<int>(), "-", S, false, K::Int32, "0"},
                      ParseCase{"Thousands", &Type::Of<int>(), "1,000", S, false, K::Int32, "0"},
                      ParseCase{"SByteMin", &Type::Of<std::int8_t>(), "-128", N, true, K::Int32, "-128"},
                      ParseCase{"SByteOverflow", &Type::Of<std::int8_t>(), "128", N, false, K::Int32, "0"},
                      ParseCase{"ByteMax", &Type::Of<std::uint8_t>(), "255", N, true, K::UInt32, "255"},
                      ParseCase{"ByteOverflow", &Type::Of<std::uint8_t>(), "256", N, false, K::UInt32, "0"},
                      ParseCase{"UnsignedMinusZero", &Type::Of<std::uint8_t>(), "-0", N, true, K::UInt32, "0"},
                      ParseCase{"Int16Underflow", &Type::Of<std::int16_t>(), "-32769", N, false, K::Int32, "0"},
                      ParseCase{"UInt16Max", &Type::Of<std::uint16_t>(), "65535", N, true, K::UInt32, "65535"},
                      ParseCase{"UInt32Negative", &Type::Of<std::uint32_t>(), "-1", N, false, K::UInt32, "0"},
                      ParseCase{"Int64Min", &Type::Of<std::int64_t>(), "-9223372036854775808", N, true, K::Int64,
                                "-9223372036854775808"},
                      ParseCase{"UInt64Max", &Type::Of<std::uint64_t>(), "18446744073709551615", N, true, K::UInt64,
                                "18446744073709551615"},
                      ParseCase{"UInt64Overflow", &Type::Of<std::uint64_t>(), "18446744073709551616", N, false, K::UInt64,
                                "0"},
                      ParseCase{"Nullable", &Type::Of<std::optional<int>>(), "7", N, true, K::Int32, "7"}),
    CaseName());

// Text is kept with its blanks. An enum takes any number within its range, even one without a
// name, so 7 stays "7", but 4294967296 (2 to the power of 32) is refused and leaves Zero; names
// must match in case. For a class such as Item the JSON form decides: strings and numbers are
// boxed as text, while null and objects report success with a null box. Such a success does not
// mean that the result fits the field.
INSTANTIATE_TEST_SUITE_P(
    TextsEnumsAndOthers, TryParseValueTypeTable,
    ::testing::Values(ParseCase{"Text", &Type::Of<std::string>(), " x ", S, true, K::String, " x "},
                      ParseCase{"EnumNumber", &Type::Of<Number>(), "2", N, true, K::Enum, "Two"},
                      ParseCase{"EnumName", &Type::Of<Number>(), "Two", S, true, K::Enum, "Two"},
                      ParseCase{"EnumNameCase", &Type::Of<Number>(), "two", S, false, K::Enum, "Zero"},
                      ParseCase{"EnumUndefinedNumber", &Type::Of<Number>(), "7", N, true, K::Enum, "7"},
                      ParseCase{"EnumOutOfRange", &Type::Of<Number>(), "4294967296", N, false, K::Enum, "Zero"},
                      ParseCase{"OtherFromString", &Type::Of<Item>(), "abc", S, true, K::String, "abc"},
                      ParseCase{"OtherFromNumber", &Type::Of<Item>(), "5", N, true, K::String, "5"},
                      ParseCase{"OtherFromNull", &Type::Of<Item>(), "null", JsonObjectType::Null, true, K::Null, ""},
                      ParseCase{"OtherFromObject", &Type::Of<Item>(), "{}", JsonObjectType::Object, true, K::Null, ""},
                      ParseCase{"NoType", nullptr, "1", N, false, K::Null, ""}),
    CaseName());

// The value 9 is cast in from outside the known forms. Item is used because its result depends on
// the JSON form, as the rows above show.
TEST_F(JsonDeserializerTest, AnUnknownJsonObjectTypeIsOutOfRange) {
  Boxed value;
  EXPECT_THROW(JsonDeserializer::TryParseValueType(&Type::Of<Item>(), "x", value, static_cast<JsonObjectType>(9)),
               System::ArgumentOutOfRangeException);
}

// ---- Objects

TEST_F(JsonDeserializerTest, FillsSelectedFieldsAndIgnoresTheRest) {
  // The key "hidden" is in the data, yet Hidden() still gives 7 and not 9, so a field that is not
  // selected cannot be set from outside. The object under "unknown" is skipped as a whole.
  const auto basic = Read<Basic>(R"({"a":5,"b":"x","hidden":9,"unknown":{"deep":1}})");
  ASSERT_TRUE(basic);
  EXPECT_EQ(basic->a, 5);
  EXPECT_EQ(basic->b, "x");
  EXPECT_EQ(basic->Hidden(), 7);
  // Only "text" is given. Fields without a key in the data keep what the constructor gave them;
  // they are not reset to null or zero.
  const auto texts = Read<Texts>(R"({"text":"t"})");
  EXPECT_EQ(texts->maybe, "init");
  EXPECT_EQ(texts->item->v, 1);
  EXPECT_EQ(texts->count, 3);
  EXPECT_TRUE(log.Lines().empty());
}

struct EnumReadCase {
  const char* name;
  std::string json;
  Number value;
  // Whether the one mismatch message is expected. The value alone cannot tell, since Zero could
  // also have been read correctly.
  bool logs;
};

class EnumReading : public JsonDeserializerTest, public ::testing::WithParamInterface<EnumReadCase> {};

// Comparing the complete error list also proves that the two good forms, number and exact name,
// log nothing.
TEST_P(EnumReading, ReadsNumbersAndExactNames) {
  const auto holder = Read<EnumHolder>(GetParam().json);
  EXPECT_EQ(holder->value, GetParam().value);
  EXPECT_EQ(Errors(), GetParam().logs ? std::vector<std::string>{Mismatch("value", "two")} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Values, EnumReading,
                         ::testing::Values(EnumReadCase{"Number", R"({"value":2})", Number::Two, false},
                                           EnumReadCase{"Name", R"({"value":"Two"})", Number::Two, false},
                                           EnumReadCase{"WrongCase", R"({"value":"two"})", Number::Zero, true}),
                         CaseName());

TEST_F(JsonDeserializerTest, ReadsARenamedFieldFromItsFormerNames) {
  EXPECT_EQ(Read<Renamed>(R"({"cornerSize":1})")->cornerSize, 1);
  // The former names are tried by exact spelling, and a key without a match, "other" here, does
  // not disturb the one that has. The last line shows the same exactness for a field without
  // former names: "Other" does not reach other.
  EXPECT_EQ(Read<Renamed>(R"({"CornerSize":2,"other":5})")->cornerSize, 2);
  EXPECT_EQ(Read<Renamed>(R"({"corner":3})")->cornerSize, 3);
  EXPECT_EQ(Read<Renamed>(R"({"Other":4})")->other, 0) << "no former name, no match";
}

// Covers the same conversions as the Characters rows, but through whole objects: a bare 65, the
// letter itself and a quoted 65 all end as A.
TEST_F(JsonDeserializerTest, ReadsCharactersFromCodesAndLetters) {
  EXPECT_EQ(Read<Scalars>(R"({"c":65})")->c, u'A');
  EXPECT_EQ(Read<Scalars>(R"({"c":"A"})")->c, u'A');
  EXPECT_EQ(Read<Scalars>(R"({"quotedChar":"65"})")->quotedChar, u'A');
}

TEST_F(JsonDeserializerTest, ReadsAnAliasedFieldFromEitherKey) {
  EXPECT_EQ(Read<Aliased>(R"({"x":5})")->value, 5);
  EXPECT_EQ(Read<Aliased>(R"({"value":6})")->value, 6);
  // The same arguments object serves both lookups, because it carries the cache being checked.
  // After a hit for "x" and a miss for "y" on the same type it holds one entry.
  DeserializationArgs args;
  EXPECT_EQ(JsonDeserializer::GetFieldForKey(Type::Of<Aliased>(), "x", args), Type::Of<Aliased>().GetDeclaredField("value"));
  EXPECT_EQ(JsonDeserializer::GetFieldForKey(Type::Of<Aliased>(), "y", args), nullptr);
  EXPECT_EQ(args.fieldCache.size(), 1u);
}

struct NullCase {
  const char* name;
  std::string json;
  StringNullTreatment treatment;
  // The expected text. The field is a plain string and cannot hold null, so under the default
  // treatment a null shows up as an empty string.
  std::string text;
  std::optional<std::string> maybe;
  // True if the item must still be there after reading, which is the case when its key is absent
  // from the data.
  bool item;
  // The value 3 means that the field was not touched, an empty optional that null was read, and 0
  // that the conversion failed.
  std::optional<int> count;
  std::size_t errors;
};

class NullTreatments : public JsonDeserializerTest, public ::testing::WithParamInterface<NullCase> {};

// Checks the four fields in every case, also those missing from the JSON, so a treatment that
// spills over to another field is noticed.
TEST_P(NullTreatments, OnlyTheTextCounts) {
  const NullCase& c = GetParam();
  const auto texts = Read<Texts>(c.json, c.treatment);
  EXPECT_EQ(texts->text, c.text);
  EXPECT_EQ(texts->maybe, c.maybe);
  EXPECT_EQ(texts->item != nullptr, c.item);
  EXPECT_EQ(texts->count, c.count);
  EXPECT_EQ(Errors().size(), c.errors);
}

const auto D = StringNullTreatment::Default;
const auto T = StringNullTreatment::NullToString;

// By default null and the quoted "null" act alike: the optionals and the item become empty, the
// string becomes "". With NullToString the text fields receive the four letters "null" instead,
// while an item given as null is still none. Only this exact spelling counts: "nil" and "NULL" are
// ordinary text. Fields without a key show their initial values, "init" and 3.
INSTANTIATE_TEST_SUITE_P(
    Leaves, NullTreatments,
    ::testing::Values(NullCase{"DefaultLeaf", R"({"maybe":null,"text":null,"item":null,"count":null})", D, "", std::nullopt, false,
                               std::nullopt, 0},
                      NullCase{"DefaultQuoted", R"({"maybe":"null","text":"null","item":"null","count":"null"})", D, "",
                               std::nullopt, false, std::nullopt, 0},
                      NullCase{"KeptLeaf", R"({"maybe":null,"text":null,"item":null})", T, "null", "null", false, 3, 0},
                      NullCase{"KeptQuoted", R"({"maybe":"null","text":"null"})", T, "null", "null", true, 3, 0},
                      // A number field has no text form of "null": the conversion fails.
                      NullCase{"KeptNumber", R"({"count":null})", T, "init", "init", true, 0, 1},
                      NullCase{"OtherText", R"({"maybe":"nil","text":"NULL"})", D, "NULL", "nil", true, 3, 0}),
    CaseName());

// Each mismatch is logged and its field overwritten with a default, so the initial item and the
// initial count of 3 are gone afterwards. One bad field does not stop the next from being read,
// and the messages follow the order of the keys.
TEST_F(JsonDeserializerTest, LeavesThatDoNotFitTheFieldAreLoggedAndDefaulted) {
  const auto texts = Read<Texts>(R"({"point":"abc","count":1.5,"item":7})");
  EXPECT_EQ(texts->point, Point{});
  EXPECT_EQ(texts->count, 0);
  EXPECT_EQ(texts->item, nullptr);
  EXPECT_EQ(Errors(), (std::vector<std::string>{Mismatch("point", "abc"), Mismatch("count", "1.5"), Mismatch("item", "7")}));
}

// Scalar entries are taken before object entries, so the order of a mixed list is not kept. In
// numbers, 1 and 3 come first and the object ends as 0 without a message. In items the two scalars
// become null and the object moves to the end. The index in a message counts in this new order:
// the 3 is reported as array[1] although it stands third in the data.
TEST_F(JsonDeserializerTest, ListsTakeTheirScalarsFirst) {
  const auto c = Read<Collections>(R"({"numbers":[1,{"v":2},3],"items":[1,{"v":2},3]})");
  EXPECT_EQ(c->numbers, (std::vector<int>{1, 3, 0}));
  ASSERT_EQ(c->items.size(), 3u);
  EXPECT_EQ(c->items[0], nullptr);
  EXPECT_EQ(c->items[1], nullptr);
  ASSERT_TRUE(c->items[2]);
  EXPECT_EQ(c->items[2]->v, 2);
  EXPECT_EQ(Errors(), (std::vector<std::string>{Mismatch("array[0]", "1"), Mismatch("array[1]", "3")}));
}

// A quoted "2" converts like the number. An entry that cannot be converted keeps its key with the
// default 0, so the size stays 3; its message names the field "value" and not the key "bad".
TEST_F(JsonDeserializerTest, ReadsDictionaries) {
  const auto c = Read<Collections>(R"({"counts":{"one":1,"two":"2","bad":"x"},"itemsByName":{"a":{"v":4},"b":null}})");
  ASSERT_EQ(c->counts.size(), 3u);
  EXPECT_EQ(*c->counts.Find("one"), 1);
  EXPECT_EQ(*c->counts.Find("two"), 2);
  EXPECT_EQ(*c->counts.Find("bad"), 0);
  ASSERT_EQ(c->itemsByName.size(), 2u);
  EXPECT_EQ(c->itemsByName.begin()->first, "b");  // leaves first
  EXPECT_EQ(*c->itemsByName.Find("b"), nullptr);
  EXPECT_EQ((*c->itemsByName.Find("a"))->v, 4);
  EXPECT_EQ(Errors(), std::vector<std::string>{Mismatch("value", "x")});
}

TEST_F(JsonDeserializerTest, AKeyThatIsThereAlreadyIsRefusedByTheDictionary) {
  OrderedMap<int> map;
  map.Add("one", 5);
  DeserializationArgs args;
  // The map is filled in place through a reference, so entries from before the call matter. The
  // duplicate key ends in an exception instead of a log line, and the value 5 that was there first
  // must survive.
  EXPECT_THROW(JsonDeserializer::DeserializeDictionaryFromPropertyTree(TextLayer::GetPropertyTreeFromJson(R"({"one":1})"), args,
                                                                       System::ValueRef::Of(map)),
               System::ArgumentException);
  EXPECT_EQ(*map.Find("one"), 5);
}

TEST_F(JsonDeserializerTest, ReadsTreesCustomObjectsAndCallsTheCallback) {
  // One text covers four kinds of members: a raw tree, a type with its own reading, one that wants
  // to be told when it is complete, and one declared as a plain object. The payload loses the
  // "custom:" in front, which shows that the type's own code ran.
  const auto extras = Read<Extras>(
      R"({"tree":{"k":[1]},"custom":{"p":"custom:hello"},"callbacked":{"value":5},"anything":{"v":1}})");
  ASSERT_TRUE(extras->tree);
  EXPECT_EQ(TextLayer::GetJsonFromPropertyTree(extras->tree), R"({"k":[1]})");
  ASSERT_TRUE(extras->custom);
  EXPECT_EQ(extras->custom->payload, "hello");
  ASSERT_TRUE(extras->callbacked);
  EXPECT_EQ(extras->callbacked->calls, 1);
  EXPECT_EQ(extras->callbacked->valueSeen, 5);  // told after its fields were read
  // An object-typed field holds the data as a tree.
  const auto anything = std::dynamic_pointer_cast<PropertyTree>(extras->anything);
  ASSERT_TRUE(anything);
  // The value stays the text "1" in the tree, since an object-typed field gives no type to convert
  // it to.
  EXPECT_EQ(anything->GetProperty("v")->Value(), "1");
}

// The same two calls are made in both error modes. At first they give an empty result and one
// error each; with exceptions switched on, the parameter name shows which of the two arguments was
// missing.
TEST_F(JsonDeserializerTest, AMissingTreeOrTypeIsAnArgumentError) {
  EXPECT_FALSE(JsonDeserializer::DeserializeFromPropertyTree(&Type::Of<Item>(), nullptr));
  EXPECT_FALSE(JsonDeserializer::DeserializeFromPropertyTree(nullptr, std::make_shared<PropertyTree>()));
  EXPECT_EQ(Errors().size(), 2u);

  Exceptions::SetThrowExceptions(true);
  try {
    JsonDeserializer::DeserializeFromPropertyTree(&Type::Of<Item>(), nullptr);
    // Reached only when the call returned normally, which would otherwise let the test pass
    // without checking anything.
    ADD_FAILURE() << "no exception";
  } catch (const System::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "propertyTree");
  }
  try {
    JsonDeserializer::DeserializeFromPropertyTree(nullptr, std::make_shared<PropertyTree>());
    ADD_FAILURE() << "no exception";
  } catch (const System::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "type");
  }
}

TEST_F(JsonDeserializerTest, TheTypeTagChoosesTheTypeWithinTheRequestedOne) {
  // The tag holds the type name and the assembly name, separated by a comma. This one tree is then
  // read under different requests, and the area of 48 follows from the radius of 4, so the data is
  // read as well as the type chosen.
  const auto tree = TextLayer::GetPropertyTreeFromJson(R"({"core_InstanceType":"Velmarin.Tests.Json.Circle, Velmarin.Tests.Json","radius":4})");
  // Without a requested type the tag alone decides.
  const System::Instance any = JsonDeserializer::DeserializeFromPropertyTree(nullptr, tree);
  ASSERT_TRUE(any);
  EXPECT_EQ(any.GetType(), &Type::Of<Circle>());
  const auto shape = JsonDeserializer::DeserializeFromPropertyTree<IShape>(tree);
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->Area(), 48);
  // Asked for a tree, a tag naming no tree gives the tree itself.
  EXPECT_EQ(JsonDeserializer::DeserializeFromPropertyTree<PropertyTree>(tree), tree);
  // A tag that names nothing leaves the requested type.
  const auto item = Read<Item>(R"({"core_InstanceType":"Nope.Nothing, Nowhere","v":3})");
  EXPECT_EQ(item->v, 3);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(JsonDeserializerTest, AnAbstractTypeWithoutTagCannotBeCreated) {
  // Contrast this with the tests where a tag is present but does not fit: there the problem is
  // logged, here the exception leaves the read.
  EXPECT_THROW(Read<ShapeHolder>(R"({"shape":{"radius":2}})"), System::MissingMethodException);
}

TEST_F(JsonDeserializerTest, FormatErrorsAndLegacyNamesReachTheCaller) {
  // Broken text is not handled like a value that does not fit: the exception passes through
  // JsonObjects to the caller.
  EXPECT_THROW(Read<Item>("{a:1}"), InvalidJsonFormatException);
  EXPECT_THROW(JsonDeserializer::DeserializeFromContainer(&Type::Of<Item>(), std::make_shared<PropertyTree>()),
               System::NotSupportedException);
  // Unlike the JsonDeserializer function of the same name, the one in JsonObjects accepts a
  // container. Something that is not a tree gives an empty result, and an empty tree gives an
  // object.
  EXPECT_FALSE(JsonObjects::DeserializeFromContainer(&Type::Of<Item>(), std::make_shared<Item>()));
  EXPECT_TRUE(JsonObjects::DeserializeFromContainer(&Type::Of<Item>(), std::make_shared<PropertyTree>()));
  // Empty text is an empty object.
  EXPECT_EQ(Read<Item>("")->v, 0);
}

// ---- Arrays

TEST_F(JsonDeserializerTest, ReadsArrayLengthsFromTheData) {
  // Lengths are not stated in the JSON but taken from the nesting, for example two rows of up to
  // three numbers for grid. A jagged array differs from a grid in that each inner array has its
  // own length, down to 0.
  const auto c = Read<Collections>(
      R"({"line":[4,5],"grid":[[1,2,3],[4]],"cube":[[[1,2],[3,4]],[[5,6],[7,8]]],"jagged":[[1],[2,3],[]]})");
  EXPECT_EQ(c->line, (System::Array<int>{4, 5}));
  // Ragged rows: the first row sets the length, missing elements keep their default.
  ASSERT_EQ(c->grid.Lengths(), (std::array<std::size_t, 2>{2, 3}));
  // Elements are stored row after row. The second row has only the 4, so two zeros follow it.
  EXPECT_EQ(std::vector<int>(c->grid.begin(), c->grid.end()), (std::vector<int>{1, 2, 3, 4, 0, 0}));
  ASSERT_EQ(c->cube.Lengths(), (std::array<std::size_t, 3>{2, 2, 2}));
  // Second block, first row, second element: [5,6] gives 6. Any mix-up of the index order would
  // hit another number.
  EXPECT_EQ(c->cube.At(1, 0, 1), 6);
  ASSERT_EQ(c->jagged.Length(), 3u);
  EXPECT_EQ(c->jagged[1], (System::Array<int>{2, 3}));
  EXPECT_EQ(c->jagged[2].Length(), 0u);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(JsonDeserializerTest, ArrayDataWithTooFewDimensionsReadsEmpty) {
  // The grid needs two levels of nesting and finds one, so it stays empty and an error is logged.
  // The empty cube has no levels either but also loses no data.
  const auto c = Read<Collections>(R"({"grid":[1,2],"cube":[]})");
  EXPECT_EQ(c->grid.Length(), 0u);
  EXPECT_EQ(c->cube.Length(), 0u);
  EXPECT_EQ(Errors().size(), 1u);  // only the non-empty one
}

// The first row sets the row length, and the outer list sets the number of rows. That makes
// 9,000,000 elements from only 5,999 numbers, so the lengths must be compared with the data before
// memory is reserved.
TEST_F(JsonDeserializerTest, ALengthClaimedByOneRowAloneAllocatesNothing) {
  // One row of 3000 entries and 2999 scalars claim 3000 x 3000 elements.
  std::string json = R"({"grid":[[)";
  for (int i = 0; i < 3000; ++i) json += i ? ",1" : "1";
  json += "]";
  for (int i = 1; i < 3000; ++i) json += ",1";
  json += "]}";
  const auto c = Read<Collections>(json);
  EXPECT_EQ(c->grid.Length(), 0u);
  ASSERT_EQ(Errors().size(), 1u);
  // The message has to name the claimed size, so that the reason for the empty grid can be found
  // in the log.
  EXPECT_NE(Errors()[0].find("3000 x 3000"), std::string::npos) << Errors()[0];

  // Long rows of real data are read.
  std::string line = R"({"line":[)";
  // The limit must not depend on length alone: here 100,000 elements are claimed and just as many
  // are present.
  for (int i = 0; i < 100000; ++i) line += i ? ",7" : "7";
  line += "]}";
  EXPECT_EQ(Read<Collections>(line)->line.Length(), 100000u);
}

// A list type is not an array type, so no element type can be found. The call gives an empty
// result and a warning, not an error or an exception.
TEST_F(JsonDeserializerTest, AnArrayReaderWithoutArrayTypeWarns) {
  DeserializationArgs args;
  EXPECT_FALSE(JsonDeserializer::DeserializeArrayFromPropertyTree(&Type::Of<std::vector<int>>(), std::make_shared<PropertyTree>(), args));
  EXPECT_EQ(log.Messages(::Engine::LogType::Warning),
            std::vector<std::string>{"Could not fetch array element type from array of type "
                                     "System.Collections.Generic.List`1[[System.Int32, mscorlib]]"});
}

}  // namespace
}  // namespace Velmarin::Tests::Json
