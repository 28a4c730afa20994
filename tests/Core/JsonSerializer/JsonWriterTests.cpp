/*
 * Checks how property trees are turned into JSON text. Trees come from parsing a document or are
 * built leaf by leaf, then pass through Json::GetJsonFromPropertyTree, and the exact output is
 * compared. A log capture in the shared fixture lets the tables also tell whether the writer
 * reported a leaf it had to quote. Later tests aim at what could leak between writes: leaves
 * following one another, documents of very different sizes in turn, and a write started inside
 * another. The closing table fixes the type and quoting flag that each form of JsonProperty starts
 * with.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/JsonSerializer/JsonParser.h"
#include "Core/Modules/JsonSerializer/JsonProperty.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Core/JsonSerializer/CaseName.h"
#include "tests/Support/LogCapture.h"

namespace {
using Engine::LogType;
using Velmarin::PropertyTree;
using Velmarin::PropertyTreePtr;
using Velmarin::StringProperty;
using Velmarin::Serialization::Json::Json;
using Velmarin::Serialization::Json::JsonObjectType;
using Velmarin::Serialization::Json::JsonParser;
using Velmarin::Serialization::Json::JsonProperty;

class JsonWriterTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so a capture starts with its test and messages
  // from an earlier one do not count.
  Velmarin::Testing::LogCapture log;
};

struct RoundTripCase {
  const char* name;
  std::string json;
  std::string written;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time beside the one from JsonWriterTest.
class JsonRoundTripTable : public JsonWriterTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(JsonRoundTripTable, WritesCompactJson) {
  const RoundTripCase& c = GetParam();
  EXPECT_EQ(Json::GetJsonFromPropertyTree(Json::GetPropertyTreeFromJson(c.json)), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, JsonRoundTripTable,
    ::testing::Values(
        // Scalars of an array come out before its objects and arrays.
        RoundTripCase{"MixedArrayReorders", R"({"a":1,"b":"x","c":true,"d":null,"e":[1,{"f":2},3]})",
                      R"({"a":1,"b":"x","c":true,"d":null,"e":[1,3,{"f":2}]})"},
        RoundTripCase{"EscapesRoundTrip", R"({"a":"x\u0041\n"})", R"({"a":"xA\n"})"},
        RoundTripCase{"NumbersAsWritten", R"({"n":1.50E+03,"m":-0,"k":1e5})", R"({"n":1.50E+03,"m":-0,"k":1e5})"},
        RoundTripCase{"PropertiesBeforeTrees", R"({"t":{"x":[]},"p":1})", R"({"p":1,"t":{"x":[]}})"},
        RoundTripCase{"WhiteSpaceDropped", " { \"a\" : [ 1 , 2 ] , \"b\" : { } } ", R"({"a":[1,2],"b":{}})"},
        RoundTripCase{"EmptyArrayAndObject", R"([[],{}])", R"([[],{}])"},
        RoundTripCase{"KeysAndValuesEscaped", R"({"a\"b\\":"\u2028\u001f\t"})", R"({"a\"b\\":"\u2028\u001f\t"})"},
        RoundTripCase{"ChildKeysEscaped", R"({"t":{},"u\"v":{"w\n":[],"x":{}}})", R"({"t":{},"u\"v":{"w\n":[],"x":{}}})"},
        RoundTripCase{"NotAProperValueIsQuoted", R"({"a":TRUE})", R"({"a":"TRUE"})"},
        RoundTripCase{"SlashAndNonAsciiUnescaped", R"({"a":"\/\u00e9\ud83d\ude00"})",
                      "{\"a\":\"/\xC3\xA9\xF0\x9F\x98\x80\"}"},
        RoundTripCase{"EmptyText", "", "{}"}),
    Velmarin::Testing::CaseName());

// Both leaves hold the text 12. The kind of leaf decides about the quotes, not whether the text
// looks like a number, so a string does not turn into a number on the way out.
TEST_F(JsonWriterTest, PlainTextPropertiesAreAlwaysQuoted) {
  PropertyTree tree;
  tree.AddProperty("n", std::string("12"));
  tree.AddProperty("j", std::make_shared<JsonProperty>("12", JsonObjectType::Number));
  EXPECT_EQ(Json::GetJsonFromPropertyTree(tree), R"({"n":"12","j":12})");
}

// An unquoted leaf is written as it is only when its text is a JSON literal; any other
// text (a patch can store any text into a Number leaf) is written quoted, with an error.
struct RawCase {
  const char* name;
  std::string text;
  JsonObjectType type;
  // Set after construction, so it replaces the flag the constructor chose from the type. That
  // allows mixtures such as a String leaf marked raw, which is written as a bare 12.
  bool enquote;
  std::string written;
  bool logsError;
};

class JsonRawValueTable : public JsonWriterTest, public ::testing::WithParamInterface<RawCase> {};

TEST_P(JsonRawValueTable, WritesValidJson) {
  const RawCase& c = GetParam();
  auto property = std::make_shared<JsonProperty>(c.text, c.type);
  property->SetEnquoteValue(c.enquote);
  PropertyTree tree;
  tree.AddProperty("v", property);
  EXPECT_EQ(Json::GetJsonFromPropertyTree(tree), "{\"v\":" + c.written + "}");
  // Only the presence of an error is compared; its wording and the number of messages are left
  // open.
  EXPECT_EQ(!log.Messages(LogType::Error).empty(), c.logsError);
}

// InjectedStructure shows why the text is checked: written bare, it would give {"v":1,"x":2}, a
// document with a second key. Quoted and escaped, it stays one value. The blank in " 1" is enough
// to fail the check, as the literal has to fill the whole text. QuotedNumber logs nothing, because
// there the quotes were asked for and are no fallback.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonRawValueTable,
    ::testing::Values(RawCase{"Number", "-1.5e3", JsonObjectType::Number, false, "-1.5e3", false},
                      RawCase{"Boolean", "false", JsonObjectType::Boolean, false, "false", false},
                      RawCase{"Null", "null", JsonObjectType::Null, false, "null", false},
                      RawCase{"LiteralInAStringLeafMarkedRaw", "12", JsonObjectType::String, false, "12", false},
                      RawCase{"TextInANumberLeaf", "hello", JsonObjectType::Number, false, "\"hello\"", true},
                      RawCase{"InjectedStructure", "1,\"x\":2", JsonObjectType::Number, false, "\"1,\\\"x\\\":2\"",
                              true},
                      RawCase{"EmptyText", "", JsonObjectType::Number, false, "\"\"", true},
                      RawCase{"NumberWithBlank", " 1", JsonObjectType::Number, false, "\" 1\"", true},
                      RawCase{"QuotedNumber", "1", JsonObjectType::Number, true, "\"1\"", false}),
    Velmarin::Testing::CaseName());

TEST_F(JsonWriterTest, PatchedNumberLeafStaysValid) {
  PropertyTreePtr tree = Json::GetPropertyTreeFromJson(R"({"a":{"x":0}})");
  // The slash in the path leads through the child tree "a" to its leaf "x". The new text is no
  // literal, so it has to come out quoted even though the leaf was read as a number.
  tree->GetProperty("a/x")->SetValue("not a number");
  EXPECT_EQ(Json::GetJsonFromPropertyTree(tree), R"({"a":{"x":"not a number"}})");
}

// The default constructor leaves the quoting flag false, yet quotes are expected: an empty text is
// no literal, and writing it bare would leave nothing after the colon.
TEST_F(JsonWriterTest, DefaultJsonPropertyIsWrittenAsEmptyString) {
  PropertyTree tree;
  tree.AddProperty("e", std::make_shared<JsonProperty>());
  EXPECT_EQ(Json::GetJsonFromPropertyTree(tree), R"({"e":""})");
}

TEST_F(JsonWriterTest, ArrayWritesNoKeys) {
  auto tree = std::make_shared<PropertyTree>();
  // This flag alone turns the output into an array. The keys are still needed to add the entries
  // but do not appear in the text. The child tree has no flag set, so it is written as {} and not
  // as [].
  tree->SetHasSequentialLayout(true);
  tree->AddProperty("0", std::make_shared<JsonProperty>("1", JsonObjectType::Number));
  tree->AddProperty("1", std::string("x"));
  tree->AddPropertyTree("2", std::make_shared<PropertyTree>());
  EXPECT_EQ(Json::GetJsonFromPropertyTree(tree), R"([1,"x",{}])");
}

TEST_F(JsonWriterTest, PrettyPrintedOnRequest) {
  PropertyTreePtr tree = Json::GetPropertyTreeFromJson(R"({"a":[1,2]})");
  EXPECT_EQ(Json::GetJsonFromPropertyTree(tree, false), R"({"a":[1,2]})");
  EXPECT_EQ(Json::GetJsonFromPropertyTree(tree, true), "{\n\t\"a\": [\n\t\t1,\n\t\t2\n\t]\n}");
}

// A null tree throws instead of being written as {} or null, so a caller with an optional tree has
// to test it first.
TEST_F(JsonWriterTest, NullTreeIsAnArgumentError) {
  EXPECT_THROW(Json::GetJsonFromPropertyTree(PropertyTreePtr{}), System::ArgumentNullException);
}

// The container functions return an optional and report through it: a container that is a leaf and
// not a tree gives nullopt, and for JsonParser so does a null pointer, where
// GetJsonFromPropertyTree would throw.
TEST_F(JsonWriterTest, LegacyContainerNames) {
  PropertyTreePtr tree = Json::GetPropertyTreeFromJson(R"({"a":1})");
  EXPECT_EQ(Json::GetJsonFromContainer(tree), std::optional<std::string>(R"({"a":1})"));
  EXPECT_EQ(JsonParser::GetJsonFromContainer(tree), std::optional<std::string>(R"({"a":1})"));
  EXPECT_EQ(Json::GetJsonFromContainer(std::make_shared<StringProperty>("x")), std::nullopt);
  EXPECT_EQ(JsonParser::GetJsonFromContainer(nullptr), std::nullopt);
}

// Documents are written into room a thread keeps between calls: a longer document after a
// short one, a short one after a long one, and one that outgrows the room while being
// written each come out whole.
// Most leaf entries are written in one step; an entry with anything to escape, a text that
// is no literal or a leaf of another type is written by the general steps, from exactly
// where the entry before it ended. Each entry stands between two plain ones, in an object
// and in an array.
struct EntryCase {
  const char* name;
  std::string key;
  // A factory and not a finished leaf: it is called once for the object and once for the array, so
  // each tree gets a leaf of its own. The return type is the base pointer, which lets a case
  // supply a plain StringProperty as well.
  std::function<Velmarin::StringPropertyPtr()> leaf;
  std::string written;  // the entry in an object
  std::string element;  // the entry in an array
  bool logsError;
};

class JsonEntryTable : public JsonWriterTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(JsonEntryTable, WrittenBetweenPlainEntries) {
  const EntryCase& c = GetParam();
  for (const bool array : {false, true}) {
    SCOPED_TRACE(array ? "array" : "object");
    // Without this, an error logged in the object round would still be there in the array round
    // and could hide a missing one.
    log.Clear();
    PropertyTree tree;
    tree.SetHasSequentialLayout(array);
    // The neighbours make a misplaced write visible: a wrong starting point would damage the text
    // of "a", and a wrong end would damage the comma or the text of "z".
    tree.AddProperty("a", std::make_shared<JsonProperty>("1", JsonObjectType::Number));
    tree.AddProperty(c.key, c.leaf());
    tree.AddProperty("z", std::make_shared<JsonProperty>("zz"));
    const std::string expected =
        array ? "[1," + c.element + ",\"zz\"]" : "{\"a\":1," + c.written + ",\"z\":\"zz\"}";
    EXPECT_EQ(Json::GetJsonFromPropertyTree(tree), expected);
    EXPECT_EQ(!log.Messages(LogType::Error).empty(), c.logsError);
  }
}

// Forty bytes are more than one 32-byte block, so the character added at the end is met only after
// a good part of the text has been copied. The lambdas can use the constant without capturing it,
// as it has static storage.
const std::string kLong(40, 'k');

// In the two long cases the one-step write gets far before it has to give up, so bytes it already
// wrote must not show up twice. In "1 2" both halves are numbers but the whole is not, hence the
// quotes and the error. Keys matter only in the object round: KeyToEscape has the plain element
// "x" in the array.
INSTANTIATE_TEST_SUITE_P(
    Entries, JsonEntryTable,
    ::testing::Values(
        EntryCase{"Plain", "b", [] { return std::make_shared<JsonProperty>("x"); }, R"("b":"x")", R"("x")", false},
        EntryCase{"KeyToEscape", "b\"", [] { return std::make_shared<JsonProperty>("x"); }, R"("b\"":"x")",
                  R"("x")", false},
        EntryCase{"LongKeyToEscapeAtItsEnd", kLong + "\n", [] { return std::make_shared<JsonProperty>("x"); },
                  "\"" + kLong + "\\n\":\"x\"", R"("x")", false},
        EntryCase{"TextToEscape", "b", [] { return std::make_shared<JsonProperty>("x\ty"); }, R"("b":"x\ty")",
                  R"("x\ty")", false},
        EntryCase{"LongTextToEscapeAtItsEnd", "b", [] { return std::make_shared<JsonProperty>(kLong + "\\"); },
                  "\"b\":\"" + kLong + "\\\\\"", "\"" + kLong + "\\\\\"", false},
        EntryCase{"LongNumber", "b",
                  [] { return std::make_shared<JsonProperty>("-12345678901234567890.5e-7", JsonObjectType::Number); },
                  R"("b":-12345678901234567890.5e-7)", R"(-12345678901234567890.5e-7)", false},
        EntryCase{"NoLiteral", "b", [] { return std::make_shared<JsonProperty>("1 2", JsonObjectType::Number); },
                  R"("b":"1 2")", R"("1 2")", true},
        EntryCase{"OtherLeafType", "b",
                  [] { return std::make_shared<StringProperty>(std::string("s")); }, R"("b":"s")", R"("s")", false}),
    Velmarin::Testing::CaseName());

TEST_F(JsonWriterTest, DocumentsOfEveryLengthInTurn) {
  // Builds a document that is already in the writer's own form: no blanks, nothing to escape and
  // only leaves, in order. The input can therefore serve as the expected output.
  auto flat = [](std::size_t leaves, std::size_t valueLength) {
    std::string json = "{";
    for (std::size_t i = 0; i < leaves; ++i) {
      if (i) json += ',';
      json += "\"key_" + std::to_string(i) + "\":\"" + std::string(valueLength, static_cast<char>('a' + i % 26)) + '"';
    }
    return json + '}';
  };
  const std::string large = flat(3000, 1000);  // about 3 MB: grows the room while written
  // Three leaves with values of five characters make 49 bytes, against some 60,000 for the values
  // of the medium document, so the sizes lie far apart.
  const std::string small = flat(3, 5);
  const std::string medium = flat(200, 300);
  // The order has growing and shrinking steps, and the small document follows the large one twice,
  // where leftover text or a stale length would show. Pointers keep the list from copying the
  // large string.
  for (const std::string* json : {&small, &large, &small, &medium, &large, &small}) {
    EXPECT_EQ(Json::GetJsonFromPropertyTree(Json::GetPropertyTreeFromJson(*json)), *json);
  }
}

// A log handler that writes JSON while a document is being written (the writer logs a
// leaf it quotes) gets its own text, and the outer document is not disturbed.
TEST_F(JsonWriterTest, WriterCalledFromALogHandlerWhileWriting) {
  // Parsed before the handler is added. It holds nothing but proper values, so writing it logs no
  // error; otherwise the handler would set itself off again.
  const PropertyTreePtr inner = Json::GetPropertyTreeFromJson(R"({"inner":[1,2,{"x":"y"}]})");
  std::vector<std::string> written;
  // The lambda refers to local variables, so it has to be removed through the token before the
  // test returns.
  const auto token = ::Engine::Debug::LogMessageReceived().Add(
      [&](const std::string&, const std::string&, LogType) { written.push_back(Json::GetJsonFromPropertyTree(inner)); });
  PropertyTree tree;
  tree.AddProperty("a", std::string(std::string(40, 'x')));
  // This leaf sets off the nested write: "oops" is no literal, so the writer logs an error while
  // "a" is already written and "c" is still to come. Both neighbours are long enough to reveal
  // text overwritten by the inner document.
  auto bad = std::make_shared<JsonProperty>("oops", JsonObjectType::Number);
  tree.AddProperty("b", bad);
  tree.AddProperty("c", std::string(40, 'z'));
  const std::string json = Json::GetJsonFromPropertyTree(tree);
  ::Engine::Debug::LogMessageReceived().Remove(token);
  EXPECT_EQ(json, "{\"a\":\"" + std::string(40, 'x') + "\",\"b\":\"oops\",\"c\":\"" + std::string(40, 'z') + "\"}");
  // One bad leaf gives one message and so one nested write. ASSERT is needed because the next line
  // reads the first element.
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0], R"({"inner":[1,2,{"x":"y"}]})");
}

struct ConstructorCase {
  const char* name;
  std::shared_ptr<JsonProperty> property;
  std::string value;
  JsonObjectType type;
  // Kept apart from the type, because the type does not settle it: the default form is a String
  // with the flag off, while a String built from a text has it on.
  bool enquote;
};

class JsonPropertyConstructors : public ::testing::TestWithParam<ConstructorCase> {};

TEST_P(JsonPropertyConstructors, SetTypeAndQuoting) {
  const ConstructorCase& c = GetParam();
  EXPECT_EQ(c.property->Value(), c.value);
  EXPECT_EQ(c.property->ObjectType(), c.type);
  EXPECT_EQ(c.property->EnquoteValue(), c.enquote);
}

// With a text given, only String turns quoting on; Number and Object leave it off, as their text
// is meant to stand bare. The one-argument form behaves like an explicit String.
INSTANTIATE_TEST_SUITE_P(
    Forms, JsonPropertyConstructors,
    ::testing::Values(ConstructorCase{"Default", std::make_shared<JsonProperty>(), "", JsonObjectType::String, false},
                      ConstructorCase{"Text", std::make_shared<JsonProperty>("x"), "x", JsonObjectType::String, true},
                      ConstructorCase{"String", std::make_shared<JsonProperty>("x", JsonObjectType::String), "x",
                                      JsonObjectType::String, true},
                      ConstructorCase{"Number", std::make_shared<JsonProperty>("1", JsonObjectType::Number), "1",
                                      JsonObjectType::Number, false},
                      ConstructorCase{"Object", std::make_shared<JsonProperty>("{}", JsonObjectType::Object), "{}",
                                      JsonObjectType::Object, false}),
    Velmarin::Testing::CaseName());

}  // namespace
