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

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Velmarin::HugePageMemory {

inline constexpr std::size_t kPageBytes = std::size_t{2} << 20;

// Blocks of at least this size are worth a huge page of their own.
inline constexpr std::size_t kWorthFrom = 2 * kPageBytes;

// A block of `bytes` bytes aligned to a huge page; freed with Free(block, bytes). The block
// is a mapping of its own, so the advice ends with it and never reaches memory the heap
// later hands to others.
inline void* Allocate(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const std::size_t length = (bytes + kPageBytes - 1) & ~(kPageBytes - 1);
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
#else
  return ::operator new(bytes, std::align_val_t{kPageBytes});
#endif
}

inline void Free(void* block, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  ::munmap(block, (bytes + kPageBytes - 1) & ~(kPageBytes - 1));
#else
  (void)bytes;
  ::operator delete(block, std::align_val_t{kPageBytes});
#endif
}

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
