#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

#include "Core/Modules/Foundation/Data/HugePageMemory.h"

namespace {
namespace Huge = Velmarin::HugePageMemory;
constexpr std::size_t kPage = Huge::kPageBytes;

class HugePageMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { Huge::ReleaseKept(); }
  void TearDown() override { Huge::ReleaseKept(); }
};

TEST_F(HugePageMemoryTest, AFreedBlockIsTakenAgain) {
  void* first = Huge::Allocate(kPage);
  std::memset(first, 0x5A, kPage);
  Huge::Free(first, kPage);
  EXPECT_EQ(Huge::KeptBytes(), kPage);

  void* again = Huge::Allocate(kPage - 100);  // rounded up to the same page
  EXPECT_EQ(again, first);
  EXPECT_EQ(Huge::KeptBytes(), 0u);
  std::memset(again, 0, kPage);  // the memory is writable again
  Huge::Free(again, kPage - 100);
  EXPECT_EQ(Huge::KeptBytes(), kPage);
}

// A large block split for smaller ones is whole again once its pieces are back, in any order.
TEST_F(HugePageMemoryTest, PiecesJoinBackIntoTheWholeBlock) {
  char* whole = static_cast<char*>(Huge::Allocate(3 * kPage));
  Huge::Free(whole, 3 * kPage);

  std::vector<char*> pieces;
  for (int k = 0; k < 3; ++k) pieces.push_back(static_cast<char*>(Huge::Allocate(kPage)));
  EXPECT_EQ(Huge::KeptBytes(), 0u);
  for (char* piece : pieces) {
    EXPECT_GE(piece, whole);
    EXPECT_LT(piece, whole + 3 * kPage);
  }
  for (int k : {1, 0, 2}) Huge::Free(pieces[static_cast<std::size_t>(k)], kPage);
  EXPECT_EQ(Huge::KeptBytes(), 3 * kPage);

  EXPECT_EQ(Huge::Allocate(3 * kPage), whole);
  Huge::Free(whole, 3 * kPage);
}

TEST_F(HugePageMemoryTest, BlocksBeyondTheLimitGoBackToTheSystem) {
  // Reserved address space only: nothing here is written.
  void* large = Huge::Allocate(Huge::KeptLimit);
  void* small = Huge::Allocate(kPage);
  Huge::Free(large, Huge::KeptLimit);
  EXPECT_EQ(Huge::KeptBytes(), Huge::KeptLimit);
  Huge::Free(small, kPage);
  EXPECT_EQ(Huge::KeptBytes(), Huge::KeptLimit);
  Huge::ReleaseKept();
  EXPECT_EQ(Huge::KeptBytes(), 0u);
}

// Blocks are taken and given back from several threads at once: no block is ever held by
// two of them, and what is kept stays whole pages within the limit.
TEST_F(HugePageMemoryTest, ThreadsNeverShareABlock) {
  constexpr int kThreads = 4, kRounds = 40;
  std::atomic<int> clashes{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &clashes] {
      for (int r = 0; r < kRounds; ++r) {
        const std::size_t bytes = (1 + static_cast<std::size_t>((t + r) % 2)) * kPage;
        auto* block = static_cast<unsigned char*>(Huge::Allocate(bytes));
        const auto mark = static_cast<unsigned char>(t * kRounds + r);
        block[0] = mark;
        block[bytes - 1] = mark;
        std::this_thread::yield();
        if (block[0] != mark || block[bytes - 1] != mark) clashes.fetch_add(1);
        Huge::Free(block, bytes);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(clashes.load(), 0);
  EXPECT_GE(Huge::KeptBytes(), 2 * kPage);
  EXPECT_LE(Huge::KeptBytes(), Huge::KeptLimit);
  EXPECT_EQ(Huge::KeptBytes() % kPage, 0u);
}

}  // namespace
