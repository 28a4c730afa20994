#pragma once
// Large blocks on huge pages. A block that is filled once and soon (the entries of a long
// list being read, the leaves of a large document) would otherwise pay one page fault per
// four kilobytes when first written; aligned to a huge page and marked for huge pages, it
// pays one per two megabytes where the system gives them, and nothing changes where it
// does not.

#include <cstddef>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Velmarin::HugePageMemory {

inline constexpr std::size_t kPageBytes = std::size_t{2} << 20;

// Blocks of at least this size are worth a huge page of their own.
inline constexpr std::size_t kWorthFrom = 2 * kPageBytes;

// A block of `bytes` bytes aligned to a huge page; freed with Free(block).
inline void* Allocate(std::size_t bytes) {
  void* block = ::operator new(bytes, std::align_val_t{kPageBytes});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  ::madvise(block, bytes, MADV_HUGEPAGE);  // only advice: a refusal changes nothing
#endif
  return block;
}

inline void Free(void* block) noexcept { ::operator delete(block, std::align_val_t{kPageBytes}); }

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
      Free(block);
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
