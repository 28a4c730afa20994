#pragma once
// Large blocks on huge pages. A block that is filled once and soon (the entries of a long
// list being read, the leaves of a large document) would otherwise pay one page fault per
// four kilobytes when first written; aligned to a huge page and marked for huge pages, it
// pays one per two megabytes where the system gives them, and nothing changes where it
// does not.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace Velmarin::HugePageMemory {

inline constexpr std::size_t kPageBytes = std::size_t{2} << 20;

// Blocks of at least this size are worth a huge page of their own.
inline constexpr std::size_t kWorthFrom = 2 * kPageBytes;

// A block of `bytes` bytes aligned to a huge page; freed with Free(block, bytes). The block
// is a mapping of its own, so the advice ends with it and never reaches memory the heap
// later hands to others.
//
// Freed blocks are kept for later ones, up to KeptLimit bytes, as the heap keeps the memory
// it was given back: a program that reads large documents again and again (a patch, a
// reload) then writes into memory the system has mapped and cleared already. The kept
// blocks are marked as free to reclaim, so under memory pressure the system takes them back
// without writing them anywhere; a block taken again after that is simply cleared again.
void* Allocate(std::size_t bytes);
void Free(void* block, std::size_t bytes) noexcept;

inline constexpr std::size_t KeptLimit = std::size_t{256} << 20;
// The bytes of freed blocks kept now (for tests and benchmarks).
std::size_t KeptBytes();
// Gives every kept block back to the system.
void ReleaseKept() noexcept;

// The allocator of a container that may grow large: its large blocks go on huge pages,
// the rest come from the ordinary heap.
template <class T>
class LargeBlockAllocator {
 public:
  using value_type = T;

  LargeBlockAllocator() noexcept = default;
  template <class U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kWorthFrom) return static_cast<T*>(Allocate(bytes));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* block, std::size_t n) noexcept {
    if (n * sizeof(T) >= kWorthFrom) {
      Free(block, n * sizeof(T));
    } else {
      std::allocator<T>().deallocate(block, n);
    }
  }

  template <class U>
  bool operator==(const LargeBlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace Velmarin::HugePageMemory
