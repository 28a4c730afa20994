/*
 * Writes objects to JSON, reads the text back and compares the two, so that writer and reader are
 * held to the same format. RoundTrip does this in one step; tests that also examine the text keep
 * it in a variable. The tests on foreign type tags start from handwritten JSON instead, because
 * the writer would not produce such data. The last two go one way only and check what leaves as a
 * payload or an HTTP body.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/JsonSerializer/JsonObjects.h"
#include "Core/Modules/JsonSerializer/JsonHttpContent.h"
#include "Core/Modules/JsonSerializer/JsonPayload.h"
#include "tests/Core/JsonSerialization/JsonTestSupport.h"

namespace Velmarin::Tests::Json {
namespace {

using Serialization::Json::JsonObjects;
using Serialization::Json::JsonPayload;
using TextLayer = Serialization::Json::Json;

class JsonRoundTripTest : public JsonSerializationTest {
 protected:
  // Written, parsed and read back.
  template <class T>
  std::shared_ptr<T> RoundTrip(const T& value) {
    // The object read is a new one, so a value can only match if it went through the text. The
    // type is the static T; members declared as a base or an interface depend on the tag in the
    // data.
    return JsonObjects::DeserializeFromString<T>(JsonObjects::SerializeToString(value));
  }
};

// Each field has a value unlike the usual default, so one that is lost on the way shows. The
// fractions 12.75, 1.5 and -2.25 are exact in binary and can be compared without tolerance.
AdsConfig SampleConfig() {
  AdsConfig config;
  // Holds a quote, a backslash and a two-byte UTF-8 character, which test escaping and encoding in
  // one string.
  config.appKey = "key \"quoted\" \\ \xC3\xA9";
  config.enabled = true;
  config.interval = 12.75;
  config.mode = Spoken::Two;
  config.placements = {"start", "level_end"};
  config.caps.Add("interstitial", 3);
  config.caps.Add("rewarded", 10);
  config.items = {std::make_shared<Item>(1), std::make_shared<Item>(3)};
  config.origin = {1.5f, -2.25f};
  config.retries = 4;
  auto square = std::make_shared<Square>();
  square->side = 3;
  config.shape = square;
  config.grid.Resize(std::array<std::size_t, 2>{2, 3});
  // Fills the storage in order with 0, 1, 4, 9, 16 and 25. As the numbers all differ, swapped rows
  // and columns would be noticed.
  for (std::size_t i = 0; i < config.grid.Length(); ++i) config.grid.Data()[i] = static_cast<int>(i * i);
  config.extra = TextLayer::GetPropertyTreeFromJson(R"({"free":{"form":[1,true,"x"]}})");
  config.fallback = std::make_shared<AdsConfig>();
  config.fallback->appKey = "inner";
  return config;
}

TEST_F(JsonRoundTripTest, AConfigurationNodeReadsBackAsWritten) {
  const AdsConfig config = SampleConfig();
  // The text is kept because the object read is written once more at the end and must give the
  // same text, including the order of the keys.
  const std::string json = JsonObjects::SerializeToString(config);
  const auto read = JsonObjects::DeserializeFromString<AdsConfig>(json);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->appKey, config.appKey);
  EXPECT_TRUE(read->enabled);
  EXPECT_EQ(read->interval, 12.75);
  EXPECT_EQ(read->mode, Spoken::Two);
  EXPECT_EQ(read->placements, config.placements);
  EXPECT_EQ(*read->caps.Find("rewarded"), 10);
  ASSERT_EQ(read->items.size(), 2u);
  EXPECT_EQ(read->items[1]->v, 3);
  EXPECT_EQ(read->origin, config.origin);
  EXPECT_EQ(read->retries, 4);
  // The field is declared by its base, so the cast is what proves that a Square was created; the
  // area of 9 then proves that its side of 3 was read.
  ASSERT_TRUE(std::dynamic_pointer_cast<Square>(read->shape));
  EXPECT_EQ(read->shape->Area(), 9);
  EXPECT_EQ(read->grid, config.grid);
  EXPECT_EQ(TextLayer::GetJsonFromPropertyTree(read->extra), R"({"free":{"form":[1,true,"x"]}})");
  ASSERT_TRUE(read->fallback);
  EXPECT_EQ(read->fallback->appKey, "inner");
  // A null in the nested node must stay null. If a new node were made for it, the nesting would
  // have no end.
  EXPECT_EQ(read->fallback->fallback, nullptr);
  // Written again, nothing changed.
  EXPECT_EQ(JsonObjects::SerializeToString(read), json);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(JsonRoundTripTest, AnInterfaceFieldComesBackAsItsConcreteType) {
  ShapeHolder holder;
  auto circle = std::make_shared<Circle>();
  circle->radius = 2;
  holder.shape = circle;
  const auto read = RoundTrip(holder);
  const auto shape = std::dynamic_pointer_cast<Circle>(read->shape);
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->radius, 2);
}

TEST_F(JsonRoundTripTest, ArraysOfEveryShapeReadBack) {
  Collections c;
  c.grid.Resize(std::array<std::size_t, 2>{2, 2});
  c.grid.At(0, 0) = 1;
  c.grid.At(0, 1) = 2;
  c.grid.At(1, 0) = 3;
  c.grid.At(1, 1) = 4;
  c.cube.Resize(std::array<std::size_t, 3>{1, 2, 3});
  // Gives -2 to 3 over the six elements, so negative numbers and zero are covered. The cast comes
  // before the subtraction because the index is unsigned and would wrap below zero.
  for (std::size_t i = 0; i < c.cube.Length(); ++i) c.cube.Data()[i] = static_cast<int>(i) - 2;
  c.jagged.Resize(std::array<std::size_t, 1>{2});
  // Only the second inner array is filled. The first stays empty and must come back as empty, not
  // be dropped, or the 7, 8, 9 would move to the front.
  c.jagged[1] = {7, 8, 9};
  const std::string json = JsonObjects::SerializeToString(c);
  EXPECT_NE(json.find(R"("line":[],"grid":[[1,2],[3,4]],)"), std::string::npos) << json;
  const auto read = JsonObjects::DeserializeFromString<Collections>(json);
  EXPECT_EQ(read->line.Length(), 0u);
  EXPECT_EQ(read->grid, c.grid);
  EXPECT_EQ(read->cube, c.cube);
  EXPECT_EQ(read->jagged, c.jagged);
}

TEST_F(JsonRoundTripTest, ScalarExtremesReadBackExactly) {
  Scalars s;
  // A lone surrogate has no valid UTF-8 form, so it could not be written as a letter.
  s.c = 0xD800;  // a lone surrogate survives as a code
  s.quotedChar = 0x7;  // "7" in quotes would read back as the digit
  s.d = 5e-324;
  s.f = std::numeric_limits<float>::max();
  s.i8 = -128;
  // Above 2 to the power of 53 a double cannot hold every integer, so this value would be changed
  // if the number passed through one. The same holds for the limits of int64.
  s.u64 = std::numeric_limits<std::uint64_t>::max();
  s.i64 = std::numeric_limits<std::int64_t>::min();
  const auto read = RoundTrip(s);
  EXPECT_EQ(read->c, s.c);
  EXPECT_EQ(read->quotedChar, s.quotedChar);
  EXPECT_EQ(read->d, s.d);
  EXPECT_EQ(read->f, s.f);
  EXPECT_EQ(read->i8, s.i8);
  EXPECT_EQ(read->u64, s.u64);
  EXPECT_EQ(read->i64, s.i64);
  EXPECT_EQ(read->maybe, std::nullopt);

  // Swaps the two kinds of character, so each field is tested with a control code and with a lone
  // surrogate.
  Scalars control;
  control.c = 0x5;
  control.quotedChar = 0xDC00;
  EXPECT_EQ(RoundTrip(control)->c, 0x5);
  EXPECT_EQ(RoundTrip(control)->quotedChar, 0xDC00);
}

TEST_F(JsonRoundTripTest, NaNAndInfinitiesReadBack) {
  Scalars s;
  s.d = std::numeric_limits<double>::quiet_NaN();
  s.f = -std::numeric_limits<float>::infinity();
  const auto read = RoundTrip(s);
  // NaN is not equal to itself, so a plain comparison would fail even after a correct read. JSON
  // has no number form for NaN and infinities, which is why they get a test of their own.
  EXPECT_TRUE(std::isnan(read->d));
  EXPECT_EQ(read->f, -std::numeric_limits<float>::infinity());
  s.d = std::numeric_limits<double>::infinity();
  EXPECT_EQ(RoundTrip(s)->d, std::numeric_limits<double>::infinity());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(JsonRoundTripTest, KeysWithQuotesAndBackslashesReadBack) {
  OddKey odd;
  odd.value = 9;
  EXPECT_EQ(RoundTrip(odd)->value, 9);
  Collections c;
  // The key consists of four characters: a, a backslash, a quote and b. Unescaping in the wrong
  // order or twice would give a different key, and Find would then miss it.
  c.counts.Add("a\\\"b", 1);
  c.counts.Add("\n", 2);
  const auto read = RoundTrip(c);
  EXPECT_EQ(*read->counts.Find("a\\\"b"), 1);
  EXPECT_EQ(*read->counts.Find("\n"), 2);
}

TEST_F(JsonRoundTripTest, TaggedElementsAndDirectCollectionsReadBack) {
  Collections c;
  auto derived = std::make_shared<DerivedTagged>();
  derived->extra = 5;
  derived->t = 6;
  c.tagged = {derived};
  c.itemsByName.Add("k", std::make_shared<Item>(8));
  const auto read = RoundTrip(c);
  ASSERT_EQ(read->tagged.size(), 1u);
  // The list is declared with the base type. Without the cast, a plain base object with the right
  // t would pass although extra was lost.
  const auto element = std::dynamic_pointer_cast<DerivedTagged>(read->tagged[0]);
  ASSERT_TRUE(element);
  EXPECT_EQ(element->extra, 5);
  EXPECT_EQ(element->t, 6);
  EXPECT_EQ((*read->itemsByName.Find("k"))->v, 8);
}

// A tag naming a class that does not fit the declared type: nothing of that class is made.
struct ForeignTagCase {
  const char* name;
  std::string json;
  // Whether a shape must be present after the read; no row expects one.
  bool shape;
  int itemValue;  // -1: no item
};

class ForeignTags : public JsonRoundTripTest, public ::testing::WithParamInterface<ForeignTagCase> {};

TEST_P(ForeignTags, AreRefusedAndLogged) {
  // The counter is shared by the whole run, so only the difference counts. It catches an object
  // that was created and then thrown away, which the result would not show.
  const int before = Unrelated::created;
  const auto holder = JsonObjects::DeserializeFromString<ShapeHolder>(GetParam().json);
  EXPECT_EQ(Unrelated::created, before);
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->shape != nullptr, GetParam().shape);
  if (GetParam().itemValue < 0) {
    EXPECT_EQ(holder->item, nullptr);
  } else {
    ASSERT_TRUE(holder->item);
    EXPECT_EQ(holder->item->v, GetParam().itemValue);
  }
  // One message for each refused tag, and none for the fields that are then read.
  EXPECT_EQ(Errors().size(), 1u);
}

// What follows a refusal depends on the declared type. An interface leaves nothing to create, so
// the field is null, and unlike an interface without a tag this does not throw. A class is used in
// place of the tag, and the data is still read: "v":3 arrives in the item.
INSTANTIATE_TEST_SUITE_P(
    Fields, ForeignTags,
    ::testing::Values(
        // The interface cannot be created in its place: the field stays none.
        ForeignTagCase{"Interface", R"({"shape":{"core_InstanceType":"Velmarin.Tests.Json.Unrelated, Velmarin.Tests.Json","v":2}})",
                       false, -1},
        // A concrete class is read as itself.
        ForeignTagCase{"Class", R"({"item":{"core_InstanceType":"Velmarin.Tests.Json.Unrelated, Velmarin.Tests.Json","v":3}})",
                       false, 3},
        // Another implementation of the interface is no excuse for a foreign class elsewhere.
        ForeignTagCase{"ImplementationForConcreteField",
                       R"({"item":{"core_InstanceType":"Velmarin.Tests.Json.Circle, Velmarin.Tests.Json","v":4}})", false, 4}),
    CaseName());

TEST_F(JsonRoundTripTest, AForeignTagAtTheTopIsRefusedToo) {
  const int before = Unrelated::created;
  // Here the requested type comes from the template argument and not from a field, and the same
  // rule applies: the data is read as an Item.
  const auto item = JsonObjects::DeserializeFromString<Item>(R"({"core_InstanceType":"Velmarin.Tests.Json.Unrelated, Velmarin.Tests.Json","v":5})");
  EXPECT_EQ(Unrelated::created, before);
  EXPECT_EQ(item->v, 5);
  EXPECT_EQ(Errors(), std::vector<std::string>{"The type 'Velmarin.Tests.Json.Unrelated, Velmarin.Tests.Json' named by "
                                               "\"core_InstanceType\" is not a 'Velmarin.Tests.Json.Item'. The data is read "
                                               "as 'Velmarin.Tests.Json.Item'."});
}

TEST_F(JsonRoundTripTest, GenericDataOutputIsValidJson) {
  GenericNode node;
  // Neither "1,5" nor NaN is a valid JSON number. Written as they are, the comma would split the
  // value and the text could not be parsed, so 0 is expected for both. The entry with key "0"
  // becomes the first element of the list.
  node.data = TextLayer::GetPropertyTreeFromJson(R"({"fromData":{"core_InstanceValue":"1,5"},"values":{"0":{"core_InstanceValue":"NaN"}}})");
  const std::string json = JsonObjects::SerializeToString(node);
  EXPECT_EQ(json, R"({"plain":4,"fromData":0,"mode":"Zero","missing":null,"values":[0]})");
  EXPECT_NO_THROW(TextLayer::GetPropertyTreeFromJson(json));
}

TEST_F(JsonRoundTripTest, APayloadCarriesTheCompactJsonAndItsBytes) {
  Basic basic;
  basic.b = "\xC3\xA9";
  const auto payload = JsonPayload::CreatePostFromObject(basic);
  // The accented character goes out as its two UTF-8 bytes and not as an escape, so the binary
  // data has to equal the text byte for byte.
  EXPECT_EQ(payload->Payload(), "{\"a\":1,\"b\":\"\xC3\xA9\"}");
  const auto bytes = payload->BinaryData();
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), payload->Payload());
  EXPECT_EQ(payload->ContentType(), "application/json");
  EXPECT_EQ(payload->DefaultMethod(), "POST");
  EXPECT_FALSE(payload->AttachToUri());
}

TEST_F(JsonRoundTripTest, AnHttpBodyCarriesTheCompactJsonInItsEncodingAsApplicationJson) {
  Basic basic;
  basic.b = "\xC3\xA9";  // é: two bytes in UTF-8, one code unit in UTF-16
  const std::string json = "{\"a\":1,\"b\":\"\xC3\xA9\"}";
  struct Case {
    const System::Text::Encoding& encoding;
    std::string contentType;
    std::size_t length;
  };
  // The text has 15 characters. In UTF-8 the accented one takes two bytes, which makes 16; in
  // UTF-16 each takes two, which makes 30 and leaves no room for a byte order mark.
  const Case cases[] = {{System::Text::Encoding::UTF8(), "application/json; charset=utf-8", 16},
                        {System::Text::Encoding::Unicode(), "application/json; charset=utf-16", 30}};
  for (const Case& c : cases) {
    const Serialization::Json::JsonHttpContent body(basic, c.encoding);
    ASSERT_TRUE(body.ContentType());
    EXPECT_EQ(body.ContentType()->MediaType, "application/json");
    EXPECT_EQ(body.ContentType()->ToString(), c.contentType);
    EXPECT_EQ(body.ContentLength(), static_cast<std::int64_t>(c.length));
    EXPECT_EQ(body.ReadAsString(), json);
  }
  // The default is UTF-8: the bytes are the text itself.
  const Serialization::Json::JsonHttpContent body(basic);
  EXPECT_EQ(std::string(body.Bytes().begin(), body.Bytes().end()), json);
  const auto unicode = Serialization::Json::JsonHttpContent(basic, System::Text::Encoding::Unicode());
  // The zero comes after the brace, so the low byte of each code unit is first, and the data
  // starts at once without a mark.
  EXPECT_EQ(unicode.Bytes()[0], '{');
  EXPECT_EQ(unicode.Bytes()[1], 0);
}

}  // namespace
}  // namespace Velmarin::Tests::Json
