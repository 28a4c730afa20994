// The nodes and leaves a reading creates live exactly as long as someone holds them: a leaf
// or subtree kept after its document is dropped stays whole, releasing them in any order or
// on another thread frees everything once, and a reading that fails part way frees what it
// built. (The sanitizers of the debug build report a use after free or a leak.)

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/JsonSerializer/InvalidJsonFormatException.h"
#include "Core/Modules/JsonSerializer/Json.h"
#include "Core/Modules/JsonSerializer/JsonProperty.h"
#include "tests/Support/LogCapture.h"

namespace {
using Velmarin::Exceptions;
using Velmarin::PropertyTreePtr;
using Velmarin::StringPropertyPtr;
using Velmarin::Serialization::Json::InvalidJsonFormatException;
using Velmarin::Serialization::Json::Json;

// {"items":[{"id":0,"name":"item 0"}, ...],"flat":[0,1,...]}: enough values to fill many
// blocks of the reader's memory.
std::string Document(int count) {
  std::string json = "{\"items\":[";
  for (int i = 0; i < count; ++i) {
    if (i) json += ',';
    json += "{\"id\":" + std::to_string(i) + ",\"name\":\"item " + std::to_string(i) + "\"}";
  }
  json += "],\"flat\":[";
  for (int i = 0; i < count; ++i) json += (i ? "," : "") + std::to_string(i);
  return json + "]}";
}

constexpr int kCount = 3000;

struct Kept {
  std::vector<StringPropertyPtr> leaves;
  std::vector<PropertyTreePtr> trees;
};

// Every leaf and every element tree of the document, the document itself dropped.
Kept KeepAll() {
  Kept kept;
  const PropertyTreePtr tree = Json::GetPropertyTreeFromJson(Document(kCount));
  const PropertyTreePtr items = tree->GetPropertyTree("items");
  const PropertyTreePtr flat = tree->GetPropertyTree("flat");
  for (const auto& [key, item] : items->PropertyTrees()) kept.trees.push_back(item);
  for (const auto& [key, leaf] : flat->Properties()) kept.leaves.push_back(leaf);
  return kept;
}

void ExpectWhole(const Kept& kept) {
  ASSERT_EQ(kept.leaves.size(), static_cast<std::size_t>(kCount));
  ASSERT_EQ(kept.trees.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; i += 97) {
    EXPECT_EQ(kept.leaves[static_cast<std::size_t>(i)]->Value(), std::to_string(i));
    EXPECT_EQ(kept.trees[static_cast<std::size_t>(i)]->GetProperty("name")->Value(), "item " + std::to_string(i));
  }
}

TEST(JsonNodeLifetimeTest, KeptValuesOutliveTheirDocument) {
  const Kept kept = KeepAll();
  ExpectWhole(kept);
}

// The kept values are released in reading order, in reverse, shuffled, and from several
// threads at once.
enum class ReleaseOrder { Forward, Backward, Shuffled, Threads };

class JsonNodeReleaseTest : public ::testing::TestWithParam<ReleaseOrder> {};

TEST_P(JsonNodeReleaseTest, ReleasingInAnyOrderFreesEverythingOnce) {
  Kept kept = KeepAll();
  ExpectWhole(kept);
  std::vector<std::shared_ptr<void>> all(kept.leaves.begin(), kept.leaves.end());
  all.insert(all.end(), kept.trees.begin(), kept.trees.end());
  kept = {};
  switch (GetParam()) {
    case ReleaseOrder::Forward:
      for (auto& value : all) value.reset();
      break;
    case ReleaseOrder::Backward:
      for (auto at = all.rbegin(); at != all.rend(); ++at) at->reset();
      break;
    case ReleaseOrder::Shuffled: {
      std::mt19937 random(17);
      std::shuffle(all.begin(), all.end(), random);
      for (auto& value : all) value.reset();
      break;
    }
    case ReleaseOrder::Threads: {
      // Neighbouring values go to different threads, so values of one block are released
      // concurrently.
      constexpr std::size_t kThreads = 4;
      std::vector<std::vector<std::shared_ptr<void>>> shares(kThreads);
      for (std::size_t i = 0; i < all.size(); ++i) shares[i % kThreads].push_back(std::move(all[i]));
      std::vector<std::thread> threads;
      for (auto& share : shares) threads.emplace_back([&share] { share.clear(); });
      for (auto& thread : threads) thread.join();
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, JsonNodeReleaseTest,
                         ::testing::Values(ReleaseOrder::Forward, ReleaseOrder::Backward, ReleaseOrder::Shuffled,
                                           ReleaseOrder::Threads));

// A value replaced in a kept tree is freed at once; the rest stays readable.
TEST(JsonNodeLifetimeTest, RemovedValuesGoWhileTheirNeighboursStay) {
  const PropertyTreePtr tree = Json::GetPropertyTreeFromJson(Document(kCount));
  const PropertyTreePtr flat = tree->GetPropertyTree("flat");
  std::weak_ptr<Velmarin::StringProperty> removed = flat->GetProperty("10");
  ASSERT_TRUE(flat->RemoveProperty("10"));
  EXPECT_TRUE(removed.expired());
  EXPECT_EQ(flat->GetProperty("11")->Value(), "11");
  EXPECT_EQ(tree->GetPropertyTree("items")->GetPropertyTree("2999")->GetProperty("id")->Value(), "2999");
}

// Readings that stop part way, by a format error or by a refused key with the diagnostics
// switch on, free what they had built.
TEST(JsonNodeLifetimeTest, FailedReadingsFreeWhatTheyBuilt) {
  Velmarin::Testing::LogCapture log;
  const std::string good = Document(kCount);
  // A backslash where a value of the second list should start.
  const std::size_t at = good.find(',', good.find("\"flat\"") + 100) + 1;
  const std::string broken = good.substr(0, at) + "\\" + good.substr(at);
  EXPECT_THROW(Json::GetPropertyTreeFromJson(broken), InvalidJsonFormatException);

  Exceptions::SetThrowExceptions(true);
  const std::string duplicate = good.substr(0, good.size() - 1) + ",\"flat\":1}";
  EXPECT_ANY_THROW(Json::GetPropertyTreeFromJson(duplicate));
  Exceptions::SetThrowExceptions(false);
}

}  // namespace
