#pragma once
// Memory for the nodes and leaves one reading of a document creates.
//
// A document of many values would otherwise pay one heap allocation per leaf and per node,
// each with its own header, scattered wherever the heap has room. The reader instead carves
// its objects, shared-pointer control blocks included, one after the other out of slabs it
// takes a few at a time, so a document's values lie in memory in reading order: building
// them is a bump of a pointer and walking them later reads memory in sequence.
//
// Every object keeps its own control block and lifetime: releasing an object destroys it at
// once, as before. A slab is freed when the last object carved from it is released and the
// reading that filled it is over, from whichever thread that happens on.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "Core/Modules/Foundation/Data/HugePageMemory.h"

namespace Velmarin::Serialization::Json::Detail {

class NodeSlab {
 public:
  // A slab with room for `bytes` bytes of objects.
  static NodeSlab* Create(std::size_t bytes) {
    void* memory = ::operator new(sizeof(NodeSlab) + bytes, std::align_val_t{kAlign});
    return new (memory) NodeSlab(bytes, false);
  }

  // A slab of exactly one huge page, on one (where the system gives them): a large document's
  // leaves then cost one page fault per two megabytes instead of one per four kilobytes.
  static NodeSlab* CreateHuge() {
    return new (HugePageMemory::Allocate(kHugeBytes)) NodeSlab(kHugeBytes - sizeof(NodeSlab), true);
  }
  static constexpr std::size_t kHugeBytes = HugePageMemory::kPageBytes;

  // Room for `bytes` bytes aligned to the slab's alignment, or null when the slab is full.
  void* Take(std::size_t bytes) {
    bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
    if (capacity_ - used_ < bytes) return nullptr;
    void* at = Storage() + used_;
    used_ += bytes;
    ++carved_;
    return at;
  }

  bool HasRoom(std::size_t bytes) const { return capacity_ - used_ >= bytes; }
  // Where the next object will be carved.
  const char* Next() { return Storage() + used_; }

  // One carved object was released.
  void Release() {
    if (live_.fetch_sub(1, std::memory_order_acq_rel) == 1) Destroy();
  }

  // The reader takes nothing more from the slab: from now on the slab lives exactly as long
  // as the objects carved from it.
  void Retire() {
    // Until now the count stood at the bias less the objects released so far, so it could
    // not reach zero while the reader was still carving.
    const std::int64_t correction = kBias - carved_;
    if (live_.fetch_sub(correction, std::memory_order_acq_rel) == correction) Destroy();
  }

  // Every object carved here (nodes, leaves, their control blocks) is aligned to eight
  // bytes; a finer alignment than they need would only spread them further apart.
  static constexpr std::size_t kAlign = 8;

 private:
  // Larger than any number of objects a slab can hold.
  static constexpr std::int64_t kBias = std::int64_t{1} << 48;

  NodeSlab(std::size_t bytes, bool huge) : capacity_(bytes), huge_(huge) {}
  char* Storage() { return reinterpret_cast<char*>(this) + sizeof(NodeSlab); }
  void Destroy() {
    const bool huge = huge_;
    this->~NodeSlab();
    if (huge) {
      HugePageMemory::Free(this, kHugeBytes);
    } else {
      ::operator delete(static_cast<void*>(this), std::align_val_t{kAlign});
    }
  }

  std::atomic<std::int64_t> live_{kBias};
  std::size_t capacity_;
  bool huge_;
  std::size_t used_ = 0;
  std::int64_t carved_ = 0;  // written only by the reader, before Retire
};
static_assert(sizeof(NodeSlab) % NodeSlab::kAlign == 0);

// The allocator of allocate_shared for objects carved from a slab. Every copy names the
// slab, so the control block hands the memory back to the slab it came from.
template <class T>
class SlabAllocator {
 public:
  using value_type = T;

  explicit SlabAllocator(NodeSlab* slab) noexcept : slab_(slab) {}
  template <class U>
  SlabAllocator(const SlabAllocator<U>& other) noexcept : slab_(other.slab_) {}

  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= NodeSlab::kAlign);
    void* at = slab_->Take(n * sizeof(T));
    if (!at) throw std::bad_alloc();  // the maker made room first: not reached
    return static_cast<T*>(at);
  }
  void deallocate(T*, std::size_t) noexcept { slab_->Release(); }

  template <class U>
  bool operator==(const SlabAllocator<U>& other) const noexcept {
    return slab_ == other.slab_;
  }

 private:
  template <class U>
  friend class SlabAllocator;
  NodeSlab* slab_;
};

// The slabs of one reading.
class NodeSlabs {
 public:
  NodeSlabs() = default;
  NodeSlabs(const NodeSlabs&) = delete;
  NodeSlabs& operator=(const NodeSlabs&) = delete;
  ~NodeSlabs() {
    if (current_) current_->Retire();
  }

  // An object and its control block, carved from the current slab.
  template <class T, class... A>
  std::shared_ptr<T> Make(A&&... args) {
    // The control block is the object with the shared pointer's counts and the allocator.
    constexpr std::size_t kRoom = sizeof(T) + kControlRoom;
    if (!current_ || !current_->HasRoom(kRoom)) StartSlab(kRoom);
    // The memory a few objects on: a long document writes its objects into memory the
    // caches do not hold, and waiting for each line as it is first written is most of the
    // cost of a large reading when memory is slow. (A prefetch past the slab's end is
    // harmless: it never faults; the address is counted as a number, not as a pointer.)
    const std::uintptr_t next = reinterpret_cast<std::uintptr_t>(current_->Next());
    __builtin_prefetch(reinterpret_cast<const void*>(next + kWriteAhead), 1);
    __builtin_prefetch(reinterpret_cast<const void*>(next + kWriteAhead + 64), 1);
    return std::allocate_shared<T>(SlabAllocator<T>(current_), std::forward<A>(args)...);
  }

 private:
  static constexpr std::size_t kControlRoom = 64;
  static constexpr std::size_t kWriteAhead = 2048;
  static constexpr std::size_t kLargestSlab = 64 * 1024;
  // A document that has filled this much in ordinary slabs goes on in huge ones.
  static constexpr std::size_t kHugeFrom = 2 * NodeSlab::kHugeBytes;

  void StartSlab(std::size_t room) {
    if (current_) current_->Retire();
    current_ = nullptr;
    // Slabs grow from small (a short reply costs little) to a size that spreads the cost of
    // a slab over hundreds of objects.
    if (filled_ >= kHugeFrom && room + sizeof(NodeSlab) <= NodeSlab::kHugeBytes) {
      current_ = NodeSlab::CreateHuge();
      return;
    }
    std::size_t size = nextSlabBytes_;
    while (size < room) size *= 2;
    if (nextSlabBytes_ < kLargestSlab) nextSlabBytes_ *= 2;
    current_ = NodeSlab::Create(size);
    filled_ += size;
  }

  NodeSlab* current_ = nullptr;
  std::size_t nextSlabBytes_ = 1024;
  std::size_t filled_ = 0;  // bytes of the ordinary slabs taken so far
};

}  // namespace Velmarin::Serialization::Json::Detail
