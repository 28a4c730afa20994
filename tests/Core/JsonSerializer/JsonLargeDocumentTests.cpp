// Documents past the sizes where the tree switches to its hash index and the writer grows
// its output several times: keys, refusals, order and escapes must hold there as well.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/JsonSerializer/InvalidJsonFormatException.h"
#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/JsonSerializer/JsonProperty.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Support/LogCapture.h"

namespace {
using Engine::LogType;
using Velmarin::Exceptions;
using Velmarin::PropertyTree;
using Velmarin::PropertyTreePtr;
using Velmarin::Serialization::Json::InvalidJsonFormatException;
using Velmarin::Serialization::Json::Json;
using Velmarin::Serialization::Json::JsonObjectType;
using Velmarin::Serialization::Json::JsonProperty;

class JsonLargeDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override { Exceptions::SetThrowExceptions(false); }
  void TearDown() override { Exceptions::SetThrowExceptions(false); }
  Velmarin::Testing::LogCapture log;
};

// An array of numbers, texts and every hundredth element an object: the elements keep
// their indices, the scalars are written before the objects, and a lookup by index finds
// each of them (the index of the array is built only then).
TEST_F(JsonLargeDocumentTest, LongArrayKeepsIndicesAndOrder) {
  constexpr int kCount = 20000;
  std::string json = "{\"list\":[";
  std::string scalars, objects;
  for (int i = 0; i < kCount; ++i) {
    if (i) json += ',';
    std::string element;
    if (i % 100 == 0) {
      element = "{\"at\":" + std::to_string(i) + "}";
      objects += (objects.empty() ? "" : ",") + element;
    } else {
      element = i % 2 ? std::to_string(i) : "\"t" + std::to_string(i) + "\"";
      scalars += (scalars.empty() ? "" : ",") + element;
    }
    json += element;
  }
  json += "]}";

  const PropertyTreePtr tree = Json::GetPropertyTreeFromJson(json);
  const PropertyTreePtr list = tree->GetPropertyTree("list");
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->HasSequentialLayout());
  EXPECT_EQ(list->Properties().size() + list->PropertyTrees().size(), static_cast<std::size_t>(kCount));
  for (int i : {1, 2, 99, 101, 12345, kCount - 1}) {
    const auto property = list->GetProperty(std::to_string(i));
    ASSERT_TRUE(property) << i;
    EXPECT_EQ(property->Value(), i % 2 ? std::to_string(i) : "t" + std::to_string(i));
  }
  for (int i : {0, 100, 19900}) {
    const auto child = list->GetPropertyTree(std::to_string(i));
    ASSERT_TRUE(child) << i;
    EXPECT_EQ(child->GetProperty("at")->Value(), std::to_string(i));
  }
  EXPECT_FALSE(list->ContainsKey(std::to_string(kCount)));
  EXPECT_EQ(Json::GetJsonFromPropertyTree(tree), "{\"list\":[" + scalars + "," + objects + "]}");
  // Keys added after reading go through the usual checks.
  EXPECT_FALSE(list->AddProperty("5", std::string("again")));
  EXPECT_TRUE(list->AddProperty(std::to_string(kCount), std::string("next")));
  EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
}

// A duplicate key far into a wide object (where the tree looks keys up by hash) is refused
// like one in a small object: logged, the first value kept, the other keys all there.
TEST_F(JsonLargeDocumentTest, WideObjectRefusesLateDuplicates) {
  constexpr int kCount = 30000;
  std::string json = "{";
  for (int i = 0; i < kCount; ++i) json += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  json += "\"key17\":\"late\",\"key29999\":{\"x\":1},\"tree\":{},\"tree\":2}";

  const PropertyTreePtr tree = Json::GetPropertyTreeFromJson(json);
  EXPECT_EQ(tree->Properties().size(), static_cast<std::size_t>(kCount));
  ASSERT_EQ(tree->PropertyTrees().size(), 1u);
  EXPECT_EQ(tree->GetProperty("key17")->Value(), "17");
  EXPECT_EQ(tree->GetProperty("key29999")->Value(), "29999");
  for (int i = 0; i < kCount; i += 997) EXPECT_EQ(tree->GetProperty("key" + std::to_string(i))->Value(), std::to_string(i));
  const auto errors = log.Messages(LogType::Error);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("A property with the same key 'key17' already exists"), std::string::npos);
  EXPECT_NE(errors[1].find("A property tree with the same key 'key29999' already exists"), std::string::npos);
  EXPECT_NE(errors[2].find("A property with the same key 'tree' already exists"), std::string::npos);

  Exceptions::SetThrowExceptions(true);
  EXPECT_THROW(Json::GetPropertyTreeFromJson(json), System::ArgumentException);
}

// A document large enough that its leaves fill many memory blocks of several sizes, the
// last ones huge: leaves kept after the tree is gone (from the first block, the middle and
// the end) still hold their values, notify their subscribers, and are released one by one.
TEST_F(JsonLargeDocumentTest, LeavesOutliveTheTreeOfALargeDocument) {
  constexpr int kCount = 120000;
  std::string json = "[";
  for (int i = 0; i < kCount; ++i) json += (i ? ",\"v" : "\"v") + std::to_string(i) + "\"";
  json += "]";

  std::vector<std::pair<int, Velmarin::StringPropertyPtr>> kept;
  {
    const PropertyTreePtr tree = Json::GetPropertyTreeFromJson(json);
    ASSERT_EQ(tree->Properties().size(), static_cast<std::size_t>(kCount));
    for (int i : {0, 1, 5000, 40000, 60000, 90000, kCount - 1}) kept.emplace_back(i, tree->GetProperty(std::to_string(i)));
    // The entries, read in order from their block, are those of the text.
    int at = 0;
    for (const auto& [key, leaf] : tree->Properties()) {
      if (at % 9973 == 0) {
        EXPECT_EQ(key, std::to_string(at));
        EXPECT_EQ(leaf->Value(), "v" + std::to_string(at));
      }
      ++at;
    }
  }
  // Released from the middle outwards, so blocks go in an order unlike the reading's.
  for (std::size_t k : {3u, 0u, 6u, 1u, 5u, 2u, 4u}) {
    auto& [i, leaf] = kept[k];
    ASSERT_TRUE(leaf) << i;
    EXPECT_EQ(leaf->Value(), "v" + std::to_string(i));
    std::string seen;
    leaf->ValueChanged.Add([&](const std::string& v) { seen = v; });
    leaf->SetValue("changed");
    EXPECT_EQ(seen, "changed") << i;
    leaf.reset();
  }
}

// Texts much longer than the writer's growth steps, escapes everywhere in them, in keys and
// values, and written after text that is already in the output.
TEST_F(JsonLargeDocumentTest, LongEscapedTextsAreWrittenWhole) {
  const std::string piece = "ab\"c\\d\n\x01\xC3\xA9/\xE2\x80\xA8z";
  const std::string escapedPiece = "ab\\\"c\\\\d\\n\\u0001\xC3\xA9/\\u2028z";
  std::string text, escaped;
  for (int i = 0; i < 5000; ++i) {
    text += piece;
    escaped += escapedPiece;
  }
  EXPECT_EQ(Json::Escape(text), escaped);
  std::string out = "prefix:";
  Json::AppendQuoted(out, text);
  EXPECT_EQ(out, "prefix:\"" + escaped + "\"");
  // An empty view (which may carry no pointer) writes nothing but the quotes.
  EXPECT_EQ(Json::Escape(std::string_view()), "");
  Json::AppendQuoted(out, std::string_view());
  EXPECT_EQ(out.substr(out.size() - 3), "\"\"\"");

  PropertyTree tree;
  tree.AddProperty(text, std::make_shared<JsonProperty>(text, JsonObjectType::String));
  tree.AddProperty("n", std::make_shared<JsonProperty>("12", JsonObjectType::Number));
  EXPECT_EQ(Json::GetJsonFromPropertyTree(tree), "{\"" + escaped + "\":\"" + escaped + "\",\"n\":12}");
  const PropertyTreePtr back = Json::GetPropertyTreeFromJson(Json::GetJsonFromPropertyTree(tree));
  EXPECT_EQ(back->GetProperty(text)->Value(), text);
}

// In a wide object a refused key is reported before whatever the text holds right after
// it: a value that is no literal, a child level that logs, a format error, a broken escape,
// the end of the text. With the diagnostics switch on the refusal is what is raised.
struct RefusalOrderCase {
  const char* name;
  const char* after;  // the text after the duplicate "k5":"again"
  std::vector<const char*> errors;  // switch off: the error lines, in order (substrings)
  bool formatErrorWhenOff;          // switch off: the reading ends in a format error
};

void PrintTo(const RefusalOrderCase& c, std::ostream* os) { *os << c.name; }

class WideObjectRefusalOrderTest : public ::testing::TestWithParam<RefusalOrderCase> {
 protected:
  void SetUp() override { Exceptions::SetThrowExceptions(false); }
  void TearDown() override { Exceptions::SetThrowExceptions(false); }
  Velmarin::Testing::LogCapture log;
};

TEST_P(WideObjectRefusalOrderTest, RefusalComesFirst) {
  const RefusalOrderCase& c = GetParam();
  std::string json = "{";
  for (int i = 0; i < 300; ++i) json += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  json += "\"k5\":\"again\"";
  json += c.after;

  if (c.formatErrorWhenOff) {
    EXPECT_THROW(Json::GetPropertyTreeFromJson(json), InvalidJsonFormatException);
  } else {
    const PropertyTreePtr tree = Json::GetPropertyTreeFromJson(json);
    EXPECT_EQ(tree->GetProperty("k5")->Value(), "5");
    EXPECT_EQ(tree->GetProperty("k299")->Value(), "299");
  }
  const auto errors = log.Messages(LogType::Error);
  ASSERT_EQ(errors.size(), c.errors.size());
  for (std::size_t k = 0; k < errors.size(); ++k) EXPECT_NE(errors[k].find(c.errors[k]), std::string::npos) << errors[k];

  Exceptions::SetThrowExceptions(true);
  EXPECT_THROW(Json::GetPropertyTreeFromJson(json), System::ArgumentException);
}

constexpr const char* kRefused = "A property with the same key 'k5' already exists";
INSTANTIATE_TEST_SUITE_P(
    Events, WideObjectRefusalOrderTest,
    ::testing::Values(
        RefusalOrderCase{"BareText", ",\"z\":abc}", {kRefused, "The value abc is not a proper unescaped value"}, false},
        RefusalOrderCase{"ChildLogs", ",\"c\":{\"y\":abc}}", {kRefused, "The value abc is not a proper unescaped value"},
                         false},
        RefusalOrderCase{"FormatError", ", \\ }", {kRefused}, true},
        RefusalOrderCase{"BrokenEscape", ",\"e\":\"\\q\"}", {kRefused}, true},
        RefusalOrderCase{"TextEnds", ",\"k6\":\"x\",\"late\":1", {kRefused, "A property with the same key 'k6'"}, false}),
    [](const ::testing::TestParamInfo<RefusalOrderCase>& param) { return std::string(param.param.name); });

}  // namespace
