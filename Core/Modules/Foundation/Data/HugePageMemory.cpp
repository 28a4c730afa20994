#include "Core/Modules/Foundation/Data/HugePageMemory.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Velmarin::HugePageMemory {

namespace {

constexpr std::size_t RoundUp(std::size_t bytes) { return (bytes + kPageBytes - 1) & ~(kPageBytes - 1); }

#if defined(__linux__) && defined(MADV_HUGEPAGE)

void* MapAligned(std::size_t length) {
  // Room to find an aligned start in; what lies before and after it goes back.
  void* mapped = ::mmap(nullptr, length + kPageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kPageBytes - 1) & ~static_cast<std::uintptr_t>(kPageBytes - 1);
  if (aligned > start) ::munmap(mapped, aligned - start);
  if (const std::size_t tail = start + length + kPageBytes - (aligned + length)) {
    ::munmap(reinterpret_cast<void*>(aligned + length), tail);
  }
  void* block = reinterpret_cast<void*>(aligned);
  ::madvise(block, length, MADV_HUGEPAGE);  // only advice: a refusal changes nothing
  return block;
}

// The freed blocks, each a run of whole huge pages. A block taken for less than its length
// is split: the rest stays kept.
class KeptBlocks {
 public:
  // A kept run of `length` bytes, or null.
  void* Take(std::size_t length) {
    std::lock_guard lock(mutex_);
    std::size_t best = blocks_.size();
    for (std::size_t k = 0; k < blocks_.size(); ++k) {
      if (blocks_[k].length >= length && (best == blocks_.size() || blocks_[k].length < blocks_[best].length)) best = k;
    }
    if (best == blocks_.size()) return nullptr;
    Block& found = blocks_[best];
    void* block = found.start;
    if (found.length == length) {
      found = blocks_.back();
      blocks_.pop_back();
    } else {
      found.start = static_cast<char*>(found.start) + length;
      found.length -= length;
    }
    bytes_ -= length;
    return block;
  }

  // Keeps the block when there is room for it; false when the caller must unmap it. A block
  // that touches kept ones joins them, so the pieces of a large block split for smaller
  // ones make up the large block again once they are all back.
  bool Keep(void* block, std::size_t length) noexcept {
    std::lock_guard lock(mutex_);
    if (bytes_ + length > KeptLimit) return false;
    bytes_ += length;
    char* start = static_cast<char*>(block);
    char* stop = start + length;
    for (std::size_t k = 0; k < blocks_.size();) {
      char* otherStart = static_cast<char*>(blocks_[k].start);
      char* otherStop = otherStart + blocks_[k].length;
      if (otherStop == start || otherStart == stop) {
        start = std::min(start, otherStart);
        stop = std::max(stop, otherStop);
        blocks_[k] = blocks_.back();
        blocks_.pop_back();
      } else {
        ++k;
      }
    }
    try {
      blocks_.push_back(Block{start, static_cast<std::size_t>(stop - start)});
    } catch (...) {
      // Only the joined run is lost to the kept list; its memory goes back to the system.
      ::munmap(start, static_cast<std::size_t>(stop - start));
      bytes_ -= static_cast<std::size_t>(stop - start);
    }
    return true;
  }

  std::size_t Bytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }

  void ReleaseAll() noexcept {
    std::vector<Block> blocks;
    {
      std::lock_guard lock(mutex_);
      blocks.swap(blocks_);
      bytes_ = 0;
    }
    for (const Block& b : blocks) ::munmap(b.start, b.length);
  }

 private:
  struct Block {
    void* start;
    std::size_t length;
  };
  std::mutex mutex_;
  std::vector<Block> blocks_;
  std::size_t bytes_ = 0;
};

// Never destroyed: blocks may be freed by objects that outlive every other static.
KeptBlocks& Kept() {
  static KeptBlocks* kept = new KeptBlocks();
  return *kept;
}

#endif

}  // namespace

#if defined(__linux__) && defined(MADV_HUGEPAGE)

void* Allocate(std::size_t bytes) {
  const std::size_t length = RoundUp(bytes);
  if (void* block = Kept().Take(length)) return block;
  return MapAligned(length);
}

void Free(void* block, std::size_t bytes) noexcept {
  const std::size_t length = RoundUp(bytes);
  // The content is no longer needed: the system may take the pages back whenever it is
  // short of memory, and until then a write keeps them.
  ::madvise(block, length, MADV_FREE);
  if (!Kept().Keep(block, length)) ::munmap(block, length);
}

std::size_t KeptBytes() { return Kept().Bytes(); }

void ReleaseKept() noexcept { Kept().ReleaseAll(); }

#else

void* Allocate(std::size_t bytes) { return ::operator new(RoundUp(bytes), std::align_val_t{kPageBytes}); }

void Free(void* block, std::size_t) noexcept { ::operator delete(block, std::align_val_t{kPageBytes}); }

std::size_t KeptBytes() { return 0; }

void ReleaseKept() noexcept {}

#endif

}  // namespace Velmarin::HugePageMemory
