/*
 * Checks the topological sort, which visits items depth first and puts each one after its
 * dependencies, and the small Yield helper. Most sort rules are rows of a table that Sort() feeds
 * to the function, with the graph given as a map. Separate tests cover a very deep chain and the
 * text that a cycle error shows for items that are not strings.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Utility/ExtensionMethods.h"
#include "Platform/Runtime/Exception.h"

namespace {

using Velmarin::ExtensionMethods;
using Strings = std::vector<std::string>;
using Graph = std::map<std::string, Strings>;

// When error has a value the row expects an exception with that message and expected is not looked
// at; otherwise expected is the whole result in order.
struct SortCase {
  const char* name;
  Strings source;
  Graph dependencies;  // items not listed have none
  bool throwOnCycle;
  Strings expected;
  std::optional<std::string> error;
};

Strings Sort(const SortCase& c) {
  return ExtensionMethods::TopologicalSort(
      c.source,
      [&](const std::string& item) {
        // Uses find instead of operator[], because the graph is const and a missing item simply
        // means no dependencies.
        auto it = c.dependencies.find(item);
        return it == c.dependencies.end() ? Strings{} : it->second;
      },
      c.throwOnCycle);
}

TEST(TopologicalSort, OrdersItemsAfterTheirDependencies) {
  // In "chain" the source lists only A and B, yet C appears in the result because B depends on it.
  // In "cycle tolerated" A leads to B, B leads back to the unfinished A and that link is skipped,
  // so B is finished first and the result is B, A. In the last row the walk goes A, B, C and back
  // to B, so the error names B and not the starting item A.
  const SortCase cases[] = {
      {"chain", {"A", "B"}, {{"A", {"B"}}, {"B", {"C"}}}, true, {"C", "B", "A"}, {}},
      {"cycle throws naming the first item", {"A", "B"}, {{"A", {"B"}}, {"B", {"A"}}}, true, {},
       "Cyclic dependency found on item 'A'"},
      {"cycle tolerated", {"A", "B"}, {{"A", {"B"}}, {"B", {"A"}}}, false, {"B", "A"}, {}},
      {"self dependency is a cycle", {"A"}, {{"A", {"A"}}}, true, {}, "Cyclic dependency found on item 'A'"},
      {"item listed twice appears once", {"A", "B", "A"}, {}, true, {"A", "B"}, {}},
      {"shared dependency appears once", {"A", "B"}, {{"A", {"C"}}, {"B", {"C"}}}, true, {"C", "A", "B"}, {}},
      {"independent items keep source order", {"C", "A", "B"}, {}, true, {"C", "A", "B"}, {}},
      {"dependencies in their order", {"A"}, {{"A", {"C", "B"}}}, true, {"C", "B", "A"}, {}},
      {"item visited before its dependent is not moved", {"B", "A"}, {{"A", {"B"}}}, true, {"B", "A"}, {}},
      {"cycle deeper in the graph names where it closes", {"A"}, {{"A", {"B"}}, {"B", {"C"}}, {"C", {"B"}}}, true, {},
       "Cyclic dependency found on item 'B'"},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.error) {
      try {
        Sort(c);
        // Reached only if the sort returned; without it a missing exception would pass unnoticed.
        ADD_FAILURE() << "no error";
      } catch (const System::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), *c.error);
      }
    } else {
      EXPECT_EQ(Sort(c), c.expected);
    }
  }
}

TEST(TopologicalSort, DeepChainDoesNotExhaustTheStack) {
  constexpr int depth = 100000;
  // The braces make a vector with one element of value 100000, not 100000 elements.
  std::vector<int> source{depth};
  // Item n depends on n - 1 down to 0, so the single source item pulls in 100001 items. A sort
  // that recursed once per dependency would need a call depth of the same size.
  auto result = ExtensionMethods::TopologicalSort(
      source, [](int item) { return item == 0 ? std::vector<int>{} : std::vector<int>{item - 1}; }, true);
  ASSERT_EQ(result.size(), static_cast<std::size_t>(depth + 1));
  EXPECT_EQ(result.front(), 0);
  EXPECT_EQ(result.back(), depth);
}

struct Node {
  int id;
  bool operator==(const Node&) const = default;
};

TEST(TopologicalSort, CycleErrorUsesTheItemText) {
  // Maps 0 to 1 and 1 to 0, so the two nodes depend on each other and the cycle closes at node 0.
  auto noText = [](const Node& n) { return std::vector<Node>{Node{1 - n.id}}; };
  try {
    ExtensionMethods::TopologicalSort(std::vector<Node>{{0}, {1}}, noText, true,
                                      [](const Node& n) { return "node " + std::to_string(n.id); });
    ADD_FAILURE() << "no error";
  } catch (const System::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Cyclic dependency found on item 'node 0'");
  }

  // Objects print their ToString().
  struct Named : System::Object {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string ToString() const override { return name; }
    std::string name;
  };
  auto a = std::make_shared<Named>("Service A");
  try {
    // The object is its own only dependency. No text function is passed here, so the message has
    // to get its text from ToString().
    ExtensionMethods::TopologicalSort(std::vector<std::shared_ptr<Named>>{a},
                                      [&](const std::shared_ptr<Named>&) { return std::vector{a}; }, true);
    ADD_FAILURE() << "no error";
  } catch (const System::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Cyclic dependency found on item 'Service A'");
  }
}

TEST(Yield, YieldsTheItemOnce) {
  std::vector<std::string> seen;
  for (const auto& item : ExtensionMethods::Yield(std::string("only"))) seen.push_back(item);
  EXPECT_EQ(seen, Strings{"only"});
}

}  // namespace
