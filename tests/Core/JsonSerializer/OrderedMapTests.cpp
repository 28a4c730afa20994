/*
 * Checks OrderedMap<int> by writing keys through its different entry points and reading them back
 * in two ways: by Find, and by iteration through KeysOf where order matters. Each key k0, k1 and
 * so on holds its own number, so a lookup that lands on the wrong entry shows as a wrong value.
 * The size-parameterized tests each build a fresh map of the given size and share no state. A
 * separate test covers how keys are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Foundation/Data/OrderedMap.h"

// The map under the property tree: small maps search linearly, larger ones through a hash
// index, so every behaviour is checked on both sides of that limit.
namespace {
using Velmarin::OrderedMap;

std::vector<std::string> KeysOf(const OrderedMap<int>& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

class OrderedMapSizes : public ::testing::TestWithParam<int> {
 protected:
  // Keys "k0" ... "k<n-1>" with the values 0 ... n-1, added in that order.
  static OrderedMap<int> Filled(int n) {
    OrderedMap<int> map;
    // The expectation on Add makes a refused key fail the test here, before the caller reads the
    // map.
    for (int i = 0; i < n; ++i) EXPECT_TRUE(map.Add("k" + std::to_string(i), i));
    return map;
  }
};

TEST_P(OrderedMapSizes, FindsEveryKeyAndKeepsInsertionOrder) {
  const int n = GetParam();
  OrderedMap<int> map = Filled(n);
  ASSERT_EQ(map.size(), static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int* value = map.Find("k" + std::to_string(i));
    ASSERT_NE(value, nullptr) << i;
    EXPECT_EQ(*value, i);
  }
  EXPECT_EQ(map.Find("missing"), nullptr);
  // "k" is a prefix of every stored key, so a comparison that stopped at the shorter length would
  // wrongly find an entry.
  EXPECT_EQ(map.Find("k"), nullptr);
  std::vector<std::string> expected;
  for (int i = 0; i < n; ++i) expected.push_back("k" + std::to_string(i));
  EXPECT_EQ(KeysOf(map), expected);
}

TEST_P(OrderedMapSizes, RefusesDuplicatesAndSetReplaces) {
  const int n = GetParam();
  OrderedMap<int> map = Filled(n);
  EXPECT_FALSE(map.Add("k0", 99));
  EXPECT_EQ(*map.Find("k0"), 0);
  map.Set("k0", 7);
  // Set on a missing key adds it at the end, while Set on "k0" replaced in place: for n = 2 the
  // size becomes 3, not 4.
  map.Set("new", 8);
  EXPECT_EQ(*map.Find("k0"), 7);
  EXPECT_EQ(map.size(), static_cast<std::size_t>(n + 1));
  EXPECT_EQ(KeysOf(map).back(), "new");
}

TEST_P(OrderedMapSizes, RemoveKeepsTheOthersFindable) {
  const int n = GetParam();
  OrderedMap<int> map = Filled(n);
  EXPECT_TRUE(map.Remove("k1"));
  EXPECT_FALSE(map.Remove("k1"));
  EXPECT_EQ(map.Find("k1"), nullptr);
  // Entries behind the removed one must still be reached under their own keys: for n = 8 that is
  // k2 to k7.
  for (int i = 0; i < n; ++i) {
    if (i != 1) {
      EXPECT_EQ(*map.Find("k" + std::to_string(i)), i) << i;
    }
  }
  // A removed key counts as new again, so it goes to the end and does not return to its old second
  // place.
  EXPECT_TRUE(map.Add("k1", 100));
  EXPECT_EQ(KeysOf(map).back(), "k1");
}

TEST_P(OrderedMapSizes, CopiesAndMovesAreIndependentAndFindable) {
  const int n = GetParam();
  OrderedMap<int> original = Filled(n);
  OrderedMap<int> copy = original;
  EXPECT_TRUE(copy.Add("extra", -1));
  EXPECT_EQ(original.Find("extra"), nullptr);
  OrderedMap<int> assigned;
  assigned.Add("old", 1);
  // Assigning to a map that already has an entry must drop that entry as well as take over the new
  // ones.
  assigned = copy;
  EXPECT_EQ(assigned.Find("old"), nullptr);
  EXPECT_EQ(*assigned.Find("extra"), -1);
  OrderedMap<int> moved = std::move(copy);
  for (int i = 0; i < n; ++i) EXPECT_EQ(*moved.Find("k" + std::to_string(i)), i) << i;
  EXPECT_EQ(*moved.Find("extra"), -1);
  moved.Clear();
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(moved.Find("k0"), nullptr);
}

// Appending keys known to be new mixes with lookups and checked additions: whether the
// index exists yet or not, every key stays findable, duplicates stay refused, order holds.
TEST_P(OrderedMapSizes, AppendedKeysMixWithLookupsAndAdditions) {
  const int n = GetParam();
  OrderedMap<int> map;
  for (int i = 0; i < n; ++i) map.AddNew("k" + std::to_string(i), i);
  EXPECT_EQ(*map.Find("k" + std::to_string(n - 1)), n - 1);  // builds the index of a large map
  // For n = 8 this appends k8 to k15 after a lookup has already run, so later appends must reach
  // whatever that lookup built.
  for (int i = n; i < 2 * n; ++i) map.AddNew("k" + std::to_string(i), i);
  for (int i = 0; i < 2 * n; ++i) {
    const int* value = map.Find("k" + std::to_string(i));
    ASSERT_NE(value, nullptr) << i;
    EXPECT_EQ(*value, i);
  }
  EXPECT_FALSE(map.Add("k0", -1));
  // The last key of the second batch, k15 for n = 8, must be known to the checked Add although it
  // was appended unchecked.
  EXPECT_FALSE(map.Add("k" + std::to_string(2 * n - 1), -1));
  EXPECT_TRUE(map.Add("last", -2));
  std::vector<std::string> expected;
  for (int i = 0; i < 2 * n; ++i) expected.push_back("k" + std::to_string(i));
  expected.push_back("last");
  EXPECT_EQ(KeysOf(map), expected);
}

// No size may be below 2, because the removal test expects "k1" to exist.
INSTANTIATE_TEST_SUITE_P(Sizes, OrderedMapSizes, ::testing::Values(2, 8, 9, 40, 1000, 70000));

TEST(OrderedMapTest, KeysCompareExactly) {
  OrderedMap<int> map;
  map.Add("", 0);
  map.Add("a", 1);
  map.Add("A", 2);
  // The explicit length keeps the zero byte. Built from the bare literal, the string would end at
  // "a", which is already a key.
  map.Add(std::string("a\0b", 3), 3);
  EXPECT_EQ(*map.Find(""), 0);
  EXPECT_EQ(*map.Find("A"), 2);
  EXPECT_EQ(*map.Find(std::string("a\0b", 3)), 3);
  EXPECT_EQ(map.Find("ab"), nullptr);
}

}  // namespace
