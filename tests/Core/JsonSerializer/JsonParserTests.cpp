/*
 * Checks how JSON text becomes a property tree: leaf types, escapes, surrogates, format errors,
 * nesting depth, truncated text, duplicate keys and the two ways lists are read. Tables of cases
 * feed a text to the parser and compare the result as a compact dump, an error message or the
 * reported end position. The tests share a fixture that captures the console and turns the
 * process-wide diagnostics switch off around them. That switch decides whether a duplicate key is
 * raised or only logged, so a test that needs raising turns it on itself.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/JsonSerializer/InvalidJsonFormatException.h"
#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/JsonSerializer/JsonParser.h"
#include "Core/Modules/JsonSerializer/JsonProperty.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/JsonSerializer/CaseName.h"
#include "tests/Core/JsonSerializer/TreeDump.h"
#include "tests/Support/LogCapture.h"

namespace {
using Engine::LogType;
using Velmarin::Exceptions;
using Velmarin::PropertyTree;
using Velmarin::PropertyTreePtr;
using Velmarin::Serialization::Json::InvalidJsonFormatException;
using Velmarin::Serialization::Json::Json;
using Velmarin::Serialization::Json::JsonObjectType;
using Velmarin::Serialization::Json::JsonParser;
using Velmarin::Serialization::Json::JsonProperty;
using Velmarin::Testing::Dump;

// Whether some error line of the console holds the text.
bool HasErrorContaining(const Velmarin::Testing::LogCapture& log, const std::string& text) {
  // Matches by substring, so callers can pass just the message and ignore whatever else the log
  // line carries.
  for (const auto& line : log.Messages(LogType::Error))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// The message of the format error the text raises ("" when it parses).
std::string FormatErrorOf(const std::string& json) {
  // Only the format error is caught. Another exception type leaves the function and fails the
  // calling test, so a wrong type is not mistaken for a wrong message.
  try {
    Json::GetPropertyTreeFromJson(json);
  } catch (const InvalidJsonFormatException& e) {
    return e.Message();
  }
  // The empty text stands for "parsed", so an expected message in the tables must not be empty, or
  // a successful reading would pass as the error.
  return "";
}

// Base of the parser tests. The switch is static state that outlives a test object, so it is set
// before the test and put back after it: a test that turns it on, even one that ends early on a
// failed assertion, cannot change how the next one treats duplicate keys. The log is a member and
// so starts anew with each test.
class JsonParserTest : public ::testing::Test {
 protected:
  void SetUp() override { Exceptions::SetThrowExceptions(false); }
  void TearDown() override { Exceptions::SetThrowExceptions(false); }
  Velmarin::Testing::LogCapture log;
};

struct ParseCase {
  const char* name;
  std::string json;
  // Expected tree in the notation of Dump: braces for an object, brackets for an array, and
  // key=letter:value for a leaf, with N for number, S for string, B for boolean and Z for null.
  // The leaves of a level come before its subtrees, so [1,{"f":2},3] gives
  // [0=N:1,2=N:3,1={f=N:2}]: the keys still tell the positions in the text.
  std::string dump;
};

// Adds the parameter through WithParamInterface because JsonParserTest already derives from
// ::testing::Test. TestWithParam would bring in that base a second time and make it ambiguous.
class JsonParseTable : public JsonParserTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(JsonParseTable, BuildsTheTree) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(Dump(Json::GetPropertyTreeFromJson(c.json)), c.dump);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, JsonParseTable,
    ::testing::Values(
        ParseCase{"AllLeafTypesAndMixedArray", R"({"a":1,"b":"x","c":true,"d":null,"e":[1,{"f":2},3]})",
                  "{a=N:1,b=S:x,c=B:true,d=Z:null,e=[0=N:1,2=N:3,1={f=N:2}]}"},
        ParseCase{"UnquotedValueEndsAtWhiteSpace", R"({"a": 12 34})", "{a=N:12}"},
        ParseCase{"EscapesAreStoredUnescaped", R"({"a":"x\u0041\n"})", "{a=S:xA\n}"},
        ParseCase{"ShortEscapes", R"({"a":"q\"b\\s\/\b\f\r\t"})", "{a=S:q\"b\\s/\b\f\r\t}"},
        ParseCase{"EscapeInKey", R"({"k\u0041y":1})", "{kAy=N:1}"},
        ParseCase{"HexWithWhiteSpaceAround", "{\"a\":\"\\u 41 \"}", "{a=S:A}"},
        ParseCase{"UppercaseHex", R"({"a":"\u00E9"})", "{a=S:\xC3\xA9}"},
        ParseCase{"NotAProperValueBecomesString", R"({"a":TRUE})", "{a=S:TRUE}"},
        ParseCase{"NumbersKeepTheirText", R"({"a":-0.5e+3,"b":"1","c":1.50E+03})", "{a=N:-0.5e+3,b=S:1,c=N:1.50E+03}"},
        ParseCase{"EmptyText", "", "{}"}, ParseCase{"QuotedTextWithoutBrackets", R"("abc")", "{}"},
        ParseCase{"TopLevelArray", "[1,2]", "[0=N:1,1=N:2]"},
        ParseCase{"EmptyObjectAndArray", R"({"o":{},"a":[]})", "{o={},a=[]}"},
        ParseCase{"NestedArrays", "[[1],[2,[3]]]", "[0=[0=N:1],1=[0=N:2,1=[0=N:3]]]"},
        ParseCase{"ObjectsInArrayAfterScalars", R"([{"f":2},3])", "[1=N:3,0={f=N:2}]"},
        ParseCase{"WhiteSpaceEverywhere", " {\n\t\"a\" : \"x y\" ,\r\n \"b\" : [ ] } ", "{a=S:x y,b=[]}"},
        ParseCase{"UnicodeWhiteSpaceEndsAValue", "{\"a\":1\xC2\xA0,\"b\":2\xE3\x80\x80}", "{a=N:1,b=N:2}"},
        ParseCase{"NonAsciiTextIsKept", "{\"\xC3\xA9\":\"\xE2\x82\xAC \xF0\x9F\x98\x80\"}",
                  "{\xC3\xA9=S:\xE2\x82\xAC \xF0\x9F\x98\x80}"},
        ParseCase{"TextAfterTheFirstLevelIsIgnored", R"({"a":1} {"b":2} trailing)", "{a=N:1}"},
        ParseCase{"UnclosedOuterLevel", R"({"a":{"b":1})", "{a={b=N:1}}"},
        // The array never read its closing bracket, so it is not marked as one; 2 never ended.
        ParseCase{"UnclosedInnerLevel", R"({"a":[1,2)", "{a={0=N:1}}"},
        ParseCase{"UnendedValueIsDropped", R"({"a":1)", "{}"}, ParseCase{"TrailingComma", R"({"a":1,})", "{a=N:1}"},
        ParseCase{"CharactersAfterClosingQuoteIgnored", R"({"a":"x"y})", "{a=S:x}"},
        ParseCase{"KeyWithSeparatorIsKeptLiterally", R"({"a/b":1})", "{a/b=N:1}"},
        ParseCase{"EmptyQuotedValue", R"({"a":""})", "{a=S:}"},
        ParseCase{"QuotedStructureCharacters", R"({"a":"{[,:]}"})", "{a=S:{[,:]}}"}),
    Velmarin::Testing::CaseName());

// The type and the quoting flag are read from the leaf itself. The flag is true for the string
// only, which is what separates the text "1" from the number 1 when both hold the same characters.
TEST_F(JsonParserTest, LeavesCarryTypeAndQuoting) {
  const PropertyTreePtr tree = Json::GetPropertyTreeFromJson(R"({"s":"x","n":1,"b":false,"z":null})");
  struct Expected {
    const char* key;
    JsonObjectType type;
    bool enquote;
  };
  for (const Expected& e :
       {Expected{"s", JsonObjectType::String, true}, Expected{"n", JsonObjectType::Number, false},
        Expected{"b", JsonObjectType::Boolean, false}, Expected{"z", JsonObjectType::Null, false}}) {
    SCOPED_TRACE(e.key);
    // The tree hands out leaves by a more general type, while the type and flag belong to
    // JsonProperty. The cast gives null for a leaf of another class, so the assertion after it has
    // to come before the first use.
    auto property = std::dynamic_pointer_cast<JsonProperty>(tree->GetProperty(e.key));
    ASSERT_TRUE(property);
    EXPECT_EQ(property->ObjectType(), e.type);
    EXPECT_EQ(property->EnquoteValue(), e.enquote);
  }
}

TEST_F(JsonParserTest, ValueThatIsNoLiteralLogsTheError) {
  Json::GetPropertyTreeFromJson(R"({"a":TRUE,"b":true})");
  const auto errors = log.Messages(LogType::Error);
  // Exactly one line: the literals are case-sensitive, so TRUE is reported and kept as a string,
  // while the lower-case true beside it adds nothing.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(
                "The value TRUE is not a proper unescaped value in JSON. This will throw exceptions in future updates"),
            std::string::npos);
}

// Quoted text is scanned in blocks: the closing quote and escapes are found at any offset.
TEST_F(JsonParserTest, QuotedTextEndsWhereverTheQuoteStands) {
  // Lengths 0 to 19 move the closing quotes and the escape one byte at a time. Length 0 covers the
  // empty value, and there the escaped text is nothing but the tab.
  for (std::size_t length = 0; length < 20; ++length) {
    SCOPED_TRACE(length);
    const std::string text(length, 'x');
    // The same run of x stands in a key, in a plain value and on both sides of an escape. For
    // length 2 the text is {"kxx":"xx","e":"xx\txx"}, with the backslash and the t as two
    // characters that the parser has to turn into one tab.
    const PropertyTreePtr tree =
        Json::GetPropertyTreeFromJson("{\"k" + text + "\":\"" + text + "\",\"e\":\"" + text + "\\t" + text + "\"}");
    EXPECT_EQ(Velmarin::ValueOf(tree->GetProperty("k" + text)), text);
    EXPECT_EQ(Velmarin::ValueOf(tree->GetProperty("e")), text + "\t" + text);
  }
}

struct SurrogateCase {
  const char* name;
  std::string json;
  // A std::string and not a C string, because the Nul case expects a value of one zero byte, which
  // a C string would show as empty.
  std::string value;
};

class JsonSurrogateTable : public JsonParserTest, public ::testing::WithParamInterface<SurrogateCase> {};

TEST_P(JsonSurrogateTable, EscapedCodeUnitsBecomeUtf8) {
  const SurrogateCase& c = GetParam();
  const PropertyTreePtr tree = Json::GetPropertyTreeFromJson(c.json);
  // Stops the test when the leaf is absent, since the next line dereferences it.
  ASSERT_TRUE(tree->GetProperty("a"));
  EXPECT_EQ(tree->GetProperty("a")->Value(), c.value);
}

// A surrogate without its partner has no UTF-8 form: it becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Units, JsonSurrogateTable,
    ::testing::Values(SurrogateCase{"Pair", R"({"a":"\ud83d\ude00"})", "\xF0\x9F\x98\x80"},
                      SurrogateCase{"PairInUppercase", R"({"a":"x\uD83D\uDE00y"})", "x\xF0\x9F\x98\x80y"},
                      SurrogateCase{"HighThenText", R"({"a":"\ud83dx"})", "\xEF\xBF\xBDx"},
                      SurrogateCase{"HighAtTheEnd", R"({"a":"\ud83d"})", "\xEF\xBF\xBD"},
                      SurrogateCase{"HighThenOtherEscape", R"({"a":"\ud83d\u0041"})",
                                    "\xEF\xBF\xBD"
                                    "A"},
                      SurrogateCase{"HighThenHigh", R"({"a":"\ud83d\ud83d\ude00"})", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
                      SurrogateCase{"LoneLow", R"({"a":"\ude00"})", "\xEF\xBF\xBD"},
                      SurrogateCase{"Nul", R"({"a":"\u0000"})", std::string(1, '\0')}),
    Velmarin::Testing::CaseName());

struct ErrorCase {
  const char* name;
  std::string json;
  std::string message;
};

class JsonErrorTable : public JsonParserTest, public ::testing::WithParamInterface<ErrorCase> {};

// The whole message is compared, so a change to its wording, position or excerpt has to be made in
// the table too.
TEST_P(JsonErrorTable, RaisesTheFormatError) { EXPECT_EQ(FormatErrorOf(GetParam().json), GetParam().message); }

// The position is the index of the offending character, and the excerpt starts ten units before
// it, or at the start of the text, and holds at most thirty. In the case named
// ExcerptStartsTenBeforeAndHoldsThirty the x stands at 16, so the excerpt runs from 6, the digit
// 4, up to the letter r. In ExcerptDoesNotSplitAPair the x stands at 13 and the start would be 3,
// the second half of the emoji, so it moves on to 4. Errors inside an escape carry no position,
// only the character or the four digits that were refused.
INSTANTIATE_TEST_SUITE_P(
    Inputs, JsonErrorTable,
    ::testing::Values(
        ErrorCase{
            "UnquotedKey", "{a:1}",
            "JSON error at '1' '{a:1}': Read a 'a' character, but because currently not parsing neither key, nor value, "
            "this is not allowed."},
        ErrorCase{"NoKeyBeforeColon", "{:1}",
                  "JSON error at '1' '{:1}': Read a ':' character, but there is no key before it."},
        ErrorCase{
            "BareValueWithoutBrackets", "abc",
            "JSON error at '0' 'abc': Read a 'a' character, but because currently not parsing neither key, nor value, "
            "this is not allowed."},
        ErrorCase{
            "QuoteInUnquotedValue", R"({"a":12"x"})",
            "JSON error at '7' '{\"a\":12\"x\"}': Read a '\"' character, but currently parsing unenquoted value, this is "
            "not allowed!"},
        ErrorCase{
            "ExcerptStartsTenBeforeAndHoldsThirty", R"({"0123456789":1,x"abcdefghijklmnopqrstuvwxyz"})",
            "JSON error at '16' '456789\":1,x\"abcdefghijklmnopqr': Read a 'x' character, but because currently not "
            "parsing neither key, nor value, this is not allowed."},
        ErrorCase{
            "ExcerptCutAtTheEnd", R"({"abcdefghijklmnopqrstuvwxyz0123456789":12"x"})",
            "JSON error at '42' '456789\":12\"x\"}': Read a '\"' character, but currently parsing unenquoted value, this "
            "is not allowed!"},
        // Positions and excerpts count UTF-16 code units: é is one, the emoji two.
        ErrorCase{
            "PositionInCodeUnits", "{\"\xC3\xA9\xF0\x9F\x98\x80\":1, x}",
            "JSON error at '10' '{\"\xC3\xA9\xF0\x9F\x98\x80\":1, x}': Read a 'x' character, but because currently not "
            "parsing neither key, nor value, this is not allowed."},
        // The excerpt would start inside the emoji's pair: the split half is left out.
        ErrorCase{
            "ExcerptDoesNotSplitAPair",
            "{\"\xF0\x9F\x98\x80"
            "abcde\":1,x}",
            "JSON error at '13' 'abcde\":1,x}': Read a 'x' character, but because currently not parsing neither key, nor "
            "value, this is not allowed."},
        ErrorCase{
            "NonAsciiCharacterOutsideKeyAndValue", "{\"a\":1,\xC3\xA9}",
            "JSON error at '7' '{\"a\":1,\xC3\xA9}': Read a '\xC3\xA9' character, but because currently not parsing "
            "neither key, nor value, this is not allowed."},
        ErrorCase{
            "EmptyValue", R"({"a":})",
            "JSON error at '5' '{\"a\":}': Read a '}' character, but there is no value before it, this is not allowed."},
        ErrorCase{
            "EmptyArrayElement", "[1,,2]",
            "JSON error at '3' '[1,,2]': Read a ',' character, but there is no value before it, this is not allowed."},
        ErrorCase{"BackslashOutsideAnyToken", R"({\})",
                  "JSON error at '1' '{\\}': Read a '\\' character outside of any key or value, this is not allowed."},
        ErrorCase{"InvalidEscape", R"({"a":"\q"})",
                  "The incoming character 'q' (113) is not a valid escaped character!"},
        ErrorCase{"InvalidNonAsciiEscape", "{\"a\":\"\\\xC3\xA9\"}",
                  "The incoming character '\xC3\xA9' (233) is not a valid escaped character!"},
        ErrorCase{"UnicodeEscapeNotHex", R"({"a":"\uZZZZ"})",
                  "The incoming unicode sequence '0xZZZZ' can not be parsed to an integer!"},
        ErrorCase{"UnicodeEscapeTooShort", R"({"a":"\u12"})",
                  "The incoming unicode sequence '0x12\"}' can not be parsed to an integer!"},
        ErrorCase{"UnicodeEscapeOnlyWhiteSpace", "{\"a\":\"\\u    \"}",
                  "The incoming unicode sequence '0x    ' can not be parsed to an integer!"},
        // The text ends before the four digits: no read past the end.
        ErrorCase{"UnicodeEscapeAtTheEnd", R"({"a":"\u12)",
                  "The incoming unicode sequence '0x12' can not be parsed to an integer!"},
        ErrorCase{"UnicodeEscapeLastCharacter", R"({"a":"\u)",
                  "The incoming unicode sequence '0x' can not be parsed to an integer!"}),
    Velmarin::Testing::CaseName());

TEST_F(JsonParserTest, UnicodeEscapeCutByTheEndOfAView) {
  // The digits lie beyond the view, inside the same buffer: they must not be read.
  const std::string buffer = R"({"a":"\u0041"})";
  const std::string_view cut(buffer.data(), buffer.find("0041"));
  std::size_t end = 0;
  EXPECT_THROW(JsonParser::ParseJsonToPropertyTree(cut, 0, end), InvalidJsonFormatException);
}

// Nesting is capped: deep input is a format error, never a stack overflow.
TEST_F(JsonParserTest, NestingIsCappedAtMaxDepth) {
  // Builds balanced lists inside each other, so nested(2) is [[]]. Being well formed, such a text
  // can fail only because of its depth.
  auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
  };
  PropertyTreePtr tree = Json::GetPropertyTreeFromJson(nested(JsonParser::MaxDepth));
  int depth = 0;
  // Walks down through the first element of each list. The innermost list is empty and has no
  // subtree "0", so the null pointer ends the loop and the count equals the number of levels.
  for (PropertyTreePtr node = tree; node; node = node->GetPropertyTree("0")) ++depth;
  EXPECT_EQ(depth, JsonParser::MaxDepth);

  // One bracket more than allowed: with 256 levels accepted, the bracket at index 256 is the 257th
  // and the first to be refused, which is why the message names that position.
  const std::string message = FormatErrorOf(nested(JsonParser::MaxDepth + 1));
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the beginning of the message; the excerpt after it is left open.
  EXPECT_EQ(message.rfind("JSON error at '256' '", 0), 0u) << message;
  EXPECT_NE(message.find("nested deeper than 256 levels"), std::string::npos) << message;
}

TEST_F(JsonParserTest, HundredThousandOpeningBracketsAreAFormatError) {
  for (char open : {'[', '{'}) {
    SCOPED_TRACE(open);
    EXPECT_THROW(Json::GetPropertyTreeFromJson(std::string(100000, open)), InvalidJsonFormatException);
  }
  // A bare { directly inside another has no key in front of it. Here every inner object is the
  // value of a key, so the nesting itself is valid and objects meet the depth cap as lists do.
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += R"({"a":)";
  EXPECT_THROW(Json::GetPropertyTreeFromJson(objects), InvalidJsonFormatException);
}

// A level the text ends in is returned as read so far, and so is every level around it;
// nothing of it is read a second time.
TEST_F(JsonParserTest, TruncatedDeepDocumentIsReadOnce) {
  // 200 levels stay below the cap of 256, so the missing closing brackets are the only thing
  // unusual about the text, and it must still give a tree.
  std::string arrays(200, '[');
  PropertyTreePtr tree = Json::GetPropertyTreeFromJson(arrays);
  int depth = 0;
  for (PropertyTreePtr node = tree; node; node = node->GetPropertyTree("0")) ++depth;
  EXPECT_EQ(depth, 200);

  // Each level holds a finished leaf "a" before it opens the next. If a level were read again into
  // the same tree, its "a" would be refused as a duplicate and logged, which the empty log at the
  // end rules out. The last "b" has no value and so makes no subtree, which ends the walk at 60.
  std::string objects;
  for (int i = 0; i < 60; ++i) objects += R"({"a":1,"b":)";
  tree = Json::GetPropertyTreeFromJson(objects);
  depth = 0;
  for (PropertyTreePtr node = tree; node; node = node->GetPropertyTree("b")) {
    EXPECT_EQ(Velmarin::ValueOf(node->GetProperty("a")), "1");
    ++depth;
  }
  EXPECT_EQ(depth, 60);
  // Counts lines of every type and covers both halves of the test, as the log is not cleared
  // between them.
  EXPECT_EQ(log.Count(), 0u) << "a key was read twice";
}

struct EndCase {
  const char* name;
  std::string json;
  // Where reading begins: at the opening bracket itself, as in the Outermost case, or just after
  // it, as in the cases that start inside a level. In x[1,2]y the start 2 is the digit 1, and the
  // closing bracket is found at 5.
  std::size_t start;
  // Index of the closing bracket of the level that was read. Without one it equals the start, and
  // a start past the text is brought back to its length: for {} and start 9 the result is 2.
  std::size_t end;
  std::string dump;
};

class JsonEndTable : public JsonParserTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(JsonEndTable, ReportsTheClosingBracket) {
  const EndCase& c = GetParam();
  // A value no case expects, so a parser that leaves the output argument untouched fails the
  // comparison.
  std::size_t end = 12345;
  EXPECT_EQ(Dump(JsonParser::ParseJsonToPropertyTree(c.json, c.start, end)), c.dump);
  EXPECT_EQ(end, c.end);
}

INSTANTIATE_TEST_SUITE_P(Levels, JsonEndTable,
                         ::testing::Values(EndCase{"Outermost", R"({"a":[1,2]} x)", 0, 10, "{a=[0=N:1,1=N:2]}"},
                                           EndCase{"ArrayLevelInside", "x[1,2]y", 2, 5, "[0=N:1,1=N:2]"},
                                           EndCase{"ObjectLevelInside", R"(x{"a":1}y)", 2, 7, "{a=N:1}"},
                                           EndCase{"UnclosedKeepsStart", R"({"a":1)", 0, 0, "{}"},
                                           EndCase{"StartBeyondTheText", "{}", 9, 2, "{}"}),
                         Velmarin::Testing::CaseName());

// A duplicate key is refused by the tree: raised with the diagnostics switch on, logged
// with the first value kept when it is off.
struct DuplicateCase {
  const char* name;
  std::string json;
  // Used in two ways: it must be part of a logged line with the switch off, and equal to the whole
  // message of the exception with it on. It therefore holds the full message and nothing of the
  // log's own text.
  std::string message;
  std::string dumpWhenOff;
};

class JsonDuplicateTable : public JsonParserTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(JsonDuplicateTable, SwitchOffLogsAndKeepsTheFirst) {
  const DuplicateCase& c = GetParam();
  Exceptions::SetThrowExceptions(false);
  // The tree must be whole apart from the refused entry, which shows that reading goes on after
  // the refusal.
  EXPECT_EQ(Dump(Json::GetPropertyTreeFromJson(c.json)), c.dumpWhenOff);
  EXPECT_TRUE(HasErrorContaining(log, c.message));
}

TEST_P(JsonDuplicateTable, SwitchOnRaisesTheArgumentError) {
  const DuplicateCase& c = GetParam();
  Exceptions::SetThrowExceptions(true);
  try {
    Json::GetPropertyTreeFromJson(c.json);
    // Reached only when nothing was raised; without it a silent reading would pass, as the
    // comparison sits in the handler.
    ADD_FAILURE() << "not raised";
  } catch (const System::ArgumentException& e) {
    EXPECT_EQ(e.Message(), c.message);
  }
}

// The second use of the key decides the wording: a leaf is refused as a property and a level as a
// property tree, whichever kind holds the key already. In [{}"0":1] the empty object has taken
// index 0, so the quoted "0" collides with it. In [{}"k":1,{}"k":2] the quoted keys use up no
// index, and the second object gets 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, JsonDuplicateTable,
    ::testing::Values(
        DuplicateCase{"PropertyTwice", R"({"a":1,"a":2})",
                      "A property with the same key 'a' already exists in the property tree. Consider using "
                      "AddOrUpdateProperty method if you want different behaviour.",
                      "{a=N:1}"},
        DuplicateCase{"PropertyOverTree", R"({"a":{"x":1},"a":2})",
                      "A property with the same key 'a' already exists in the property tree. Consider using "
                      "AddOrUpdateProperty method if you want different behaviour.",
                      "{a={x=N:1}}"},
        DuplicateCase{"TreeOverProperty", R"({"a":1,"a":{"x":1}})",
                      "A property tree with the same key 'a' already exists in the property tree.", "{a=N:1}"},
        DuplicateCase{"TreeTwice", R"({"a":[1],"a":[2]})",
                      "A property tree with the same key 'a' already exists in the property tree.", "{a=[0=N:1]}"},
        // An array may hold a quoted key after an element that ended without a comma; such
        // a key is checked like any other, also against the indices.
        DuplicateCase{"QuotedKeyInArrayOverAnIndex", R"([{}"0":1])",
                      "A property with the same key '0' already exists in the property tree. Consider using "
                      "AddOrUpdateProperty method if you want different behaviour.",
                      "[0={}]"},
        DuplicateCase{"QuotedKeyInArrayTwice", R"([{}"k":1,{}"k":2])",
                      "A property with the same key 'k' already exists in the property tree. Consider using "
                      "AddOrUpdateProperty method if you want different behaviour.",
                      "[k=N:1,0={},1={}]"}),
    Velmarin::Testing::CaseName());

// Both ways in, the parser's own and the one of Json, must raise even for the valid text {}, so a
// caller gets an error and not an empty container.
TEST_F(JsonParserTest, LegacyContainerParsingIsNotSupported) {
  std::size_t end = 0;
  EXPECT_THROW(JsonParser::ParseJsonToContainer("{}", 0, end), System::NotSupportedException);
  EXPECT_THROW(Json::GetContainerFromJson("{}"), System::NotSupportedException);
}

TEST(InvalidJsonFormatExceptionTest, NamesAndMessages) {
  const InvalidJsonFormatException plain;
  EXPECT_STREQ(plain.TypeName(), "Velmarin.Serialization.Json.InvalidJsonFormatException");
  EXPECT_EQ(plain.Message(), "Exception of type 'Velmarin.Serialization.Json.InvalidJsonFormatException' was thrown.");
  // The inner exception is given as a shared pointer, and ToString appends it after the arrow with
  // its own type name and message.
  const InvalidJsonFormatException withInner("outer", std::make_shared<System::FormatException>("inner"));
  EXPECT_EQ(withInner.ToString(),
            "Velmarin.Serialization.Json.InvalidJsonFormatException: outer ---> System.FormatException: inner");
  // Raised through the base, it keeps its dynamic type.
  const System::Exception& base = withInner;
  // Raise is called through a base reference on purpose: a plain throw of that reference would
  // copy only the System::Exception part, and handlers for the format error would not see it.
  EXPECT_THROW(base.Raise(), InvalidJsonFormatException);
}

}  // namespace

// Lists are read by a quick path while their elements are plain values or strings without
// escapes that end right at a comma or bracket, and by the general reading otherwise. The
// same list with white space before every comma and closing bracket takes the general
// reading throughout: both must build the same tree, log the same and end at the bracket.
struct ListCase {
  const char* name;
  std::string json;  // a list, its opening bracket first
  std::string dump;
  std::size_t errors;  // lines logged for values that are no literal
};

// Runs one list in two spellings against the same expectations, so a difference between the two
// readings shows up as a failure for one of them.
class JsonListTable : public JsonParserTest, public ::testing::WithParamInterface<ListCase> {};

// The list with a blank before each comma and closing bracket outside quotes.
std::string Spaced(const std::string& json) {
  // Turns [1,"a,b"] into [1 ,"a,b" ]: the comma inside the quotes stays as it is, because a blank
  // there would change the value.
  std::string out;
  bool quoted = false;
  for (std::size_t k = 0; k < json.size(); ++k) {
    const char c = json[k];
    // A quote after a backslash counts as part of the text, and only that one character is looked
    // at. Lists in the table must therefore not end a string in an escaped backslash, whose
    // closing quote would be taken for text.
    if (c == '"' && (k == 0 || json[k - 1] != '\\')) quoted = !quoted;
    if (!quoted && (c == ',' || c == ']')) out += ' ';
    out += c;
  }
  return out;
}

TEST_P(JsonListTable, QuickAndGeneralReadingAgree) {
  const ListCase& c = GetParam();
  for (const std::string& json : {c.json, Spaced(c.json)}) {
    SCOPED_TRACE(json);
    // Both spellings run within one test, so without this the second would also count the lines
    // logged by the first.
    log.Clear();
    std::size_t end = 0;
    // Starts at 1, just behind the opening bracket, so the list is read as an inner level would
    // be.
    EXPECT_EQ(Dump(JsonParser::ParseJsonToPropertyTree(json, 1, end)), c.dump);
    // The last bracket is the right one, as a string in the list may hold a ] of its own, and
    // blanks shift the position in the spaced spelling.
    EXPECT_EQ(end, json.rfind(']'));
    EXPECT_EQ(log.Messages(LogType::Error).size(), c.errors);
  }
}

// Indices count the elements in the text, while the dump lists leaves first: [1,[2,3],{"a":4},5]
// shows 0 and 3 before 1 and 2. The refused numbers, such as 01, 1. and 1e+, are kept as strings
// with one logged line apiece, eight for eight elements.
INSTANTIATE_TEST_SUITE_P(
    Lists, JsonListTable,
    ::testing::Values(
        ListCase{"Numbers", "[1,-2.5,3e2,0]", "[0=N:1,1=N:-2.5,2=N:3e2,3=N:0]", 0},
        ListCase{"LiteralsAndStrings", R"([true,"x",null,false,""])", "[0=B:true,1=S:x,2=Z:null,3=B:false,4=S:]", 0},
        ListCase{"StructureInsideStrings", R"(["a,b","]","{"])", "[0=S:a,b,1=S:],2=S:{]", 0},
        ListCase{"EscapeInTheMiddle", R"([1,"q\"r",2])", "[0=N:1,1=S:q\"r,2=N:2]", 0},
        ListCase{"NestedLevelsInTheMiddle", R"([1,[2,3],{"a":4},5])", "[0=N:1,3=N:5,1=[0=N:2,1=N:3],2={a=N:4}]", 0},
        ListCase{"NoLiteralInTheMiddle", "[1,TRUE,2]", "[0=N:1,1=S:TRUE,2=N:2]", 1},
        ListCase{"NumbersOfEveryPart", "[-0.5E-3,1e+5,0,-0,10.25e1,7E07]",
                 "[0=N:-0.5E-3,1=N:1e+5,2=N:0,3=N:-0,4=N:10.25e1,5=N:7E07]", 0},
        ListCase{"NumbersTheGrammarRefuses", "[01,1.,1e,-,12abc,1.5.5,-x,1e+]",
                 "[0=S:01,1=S:1.,2=S:1e,3=S:-,4=S:12abc,5=S:1.5.5,6=S:-x,7=S:1e+]", 8},
        ListCase{"NonAsciiText", "[\"\xC3\xA9\",7]", "[0=S:\xC3\xA9,1=N:7]", 0},
        ListCase{"WhiteSpaceAfterCommas", "[1,\n\t2, \"x\"]", "[0=N:1,1=N:2,2=S:x]", 0},
        ListCase{"ManyElements",
                 "[0,1,2,3,4,5,6,7,8,9,10,11]",
                 "[0=N:0,1=N:1,2=N:2,3=N:3,4=N:4,5=N:5,6=N:6,7=N:7,8=N:8,9=N:9,10=N:10,11=N:11]", 0}),
    Velmarin::Testing::CaseName());

TEST_F(JsonParserTest, ListErrorsAreTheGeneralOnes) {
  // A comma before the closing bracket, and a closing bracket cut by the end of the text.
  EXPECT_EQ(FormatErrorOf("[1,2,]"),
            "JSON error at '5' '[1,2,]': Read a ']' character, but there is no value before it, this is not allowed.");
  // Both the string and the list are cut off. The elements 1 and 2 were ended by commas and stay,
  // the unfinished string is dropped, and the list shows in braces as it never met its bracket. In
  // the next text only the outer object is open, so the list is complete.
  EXPECT_EQ(Dump(Json::GetPropertyTreeFromJson(R"({"a":[1,2,"x)")), "{a={0=N:1,1=N:2}}");
  EXPECT_EQ(Dump(Json::GetPropertyTreeFromJson(R"({"a":[1,"x"])")), "{a=[0=N:1,1=S:x]}");
}

// The index keys are counted on as text: past 9, 99 and 999 they gain a digit. Each list's
// elements hold their own index, read as values by the quick path and the general one, and
// as nested levels.
TEST_F(JsonParserTest, IndexKeysGainDigitsAtPowersOfTen) {
  // Gives the indices 0 to 1000, just enough to pass from 9 to 10, from 99 to 100 and from 999 to
  // 1000.
  constexpr int kCount = 1001;
  std::string quick = "[", spaced = "[", nested = "[";
  for (int k = 0; k < kCount; ++k) {
    const std::string sep = k ? "," : "";
    quick += sep + std::to_string(k);
    // The blank before each comma, and the one before the closing bracket, keep the list off the
    // quick path.
    spaced += (k ? " ," : "") + std::to_string(k);
    nested += sep + "[" + std::to_string(k) + "]";
  }
  quick += "]";
  spaced += " ]";
  nested += "]";
  for (const std::string* json : {&quick, &spaced}) {
    // The list sits under a key, so it is read as an inner level. The document itself is dropped
    // at the end of this statement; the pointer to the list keeps the list alive.
    const PropertyTreePtr tree = Json::GetPropertyTreeFromJson("{\"a\":" + *json + "}")->GetPropertyTree("a");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->Properties().size(), static_cast<std::size_t>(kCount));
    int k = 0;
    for (const auto& [key, property] : tree->Properties()) {
      // Compares in the order of the entries, so a wrong order is found as well as a wrong key.
      // The assertion stops at the first mismatch, as one wrong digit would shift the many keys
      // after it.
      ASSERT_EQ(key, std::to_string(k)) << "element " << k;
      ASSERT_EQ(property->Value(), std::to_string(k));
      ++k;
    }
  }
  const PropertyTreePtr tree = Json::GetPropertyTreeFromJson("{\"a\":" + nested + "}")->GetPropertyTree("a");
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->PropertyTrees().size(), static_cast<std::size_t>(kCount));
  int k = 0;
  for (const auto& [key, child] : tree->PropertyTrees()) {
    ASSERT_EQ(key, std::to_string(k)) << "element " << k;
    // Each element is a list of one number, so its value lies under the key "0" of the child,
    // while the child's own key is the index being tested.
    ASSERT_EQ(child->GetProperty("0")->Value(), std::to_string(k));
    ++k;
  }
}
