/*
 * Checks a first-in, first-out queue that can also search and remove in the middle. QueueOf fills
 * a queue in the given order and Contents copies it out through its iterators, so a test can look
 * at the remaining order without dequeuing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/Modules/Foundation/ManagedQueue.h"
#include "Platform/Runtime/Exception.h"

namespace {

using Velmarin::ManagedQueue;

std::vector<int> Contents(const ManagedQueue<int>& queue) { return {queue.begin(), queue.end()}; }

ManagedQueue<int> QueueOf(std::initializer_list<int> items) {
  ManagedQueue<int> queue;
  for (int i : items) queue.Enqueue(i);
  return queue;
}

TEST(ManagedQueue, IsFirstInFirstOut) {
  auto queue = QueueOf({1, 2, 3});
  EXPECT_EQ(queue.Peek(), 1);
  EXPECT_EQ(queue.Dequeue(), 1);
  EXPECT_EQ(queue.Dequeue(), 2);
  // Adding after two removals checks that the new item lands behind the one still waiting: 3, then
  // 4.
  queue.Enqueue(4);
  EXPECT_EQ(Contents(queue), (std::vector<int>{3, 4}));
  EXPECT_EQ(queue.Count(), 2u);
}

TEST(ManagedQueue, RemoveTakesTheFirstOccurrence) {
  auto queue = QueueOf({1, 2, 1, 3});
  EXPECT_TRUE(queue.Remove(1));
  // Only the 1 at the head is gone; the later 1 keeps its place behind the 2.
  EXPECT_EQ(Contents(queue), (std::vector<int>{2, 1, 3}));
  EXPECT_FALSE(queue.Remove(7));
  EXPECT_TRUE(queue.Contains(1));
  EXPECT_FALSE(queue.Contains(7));
}

TEST(ManagedQueue, RemoveAllMatching) {
  struct Case {
    std::initializer_list<int> items;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    bool (*predicate)(int);
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, [](int i) { return i % 2 == 0; }, {1, 3}},
      {{2, 4, 6}, [](int) { return true; }, {}},
      {{1, 3}, [](int) { return false; }, {1, 3}},
      {{}, [](int) { return true; }, {}},
  };
  for (const Case& c : cases) {
    auto queue = QueueOf(c.items);
    const std::size_t removed = queue.RemoveAllMatching(c.predicate);
    EXPECT_EQ(Contents(queue), c.expected);
    // The return value is the number of items removed: for 1, 2, 3, 4 with the even ones removed
    // it is 4 - 2 = 2.
    EXPECT_EQ(removed, c.items.size() - c.expected.size());
  }

  // A predicate may have side effects, so it must see each item once, from head to tail, even if
  // nothing is removed.
  std::vector<int> visited;
  auto queue = QueueOf({5, 6, 7});
  queue.RemoveAllMatching([&](int i) {
    visited.push_back(i);
    return false;
  });
  EXPECT_EQ(visited, (std::vector<int>{5, 6, 7}));
}

TEST(ManagedQueue, EmptyQueueHasNoHead) {
  auto queue = QueueOf({1});
  queue.Clear();
  EXPECT_EQ(queue.Count(), 0u);
  EXPECT_THROW(queue.Dequeue(), System::InvalidOperationException);
  EXPECT_THROW(queue.Peek(), System::InvalidOperationException);
}

}  // namespace
