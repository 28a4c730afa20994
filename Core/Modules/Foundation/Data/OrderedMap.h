#pragma once
// A map from text keys to values that keeps its keys in insertion order. Keys compare
// ordinally. Small maps search linearly; larger ones keep a hash index.
//
// The index is an open-addressing table of entry positions (not of key pointers), so it
// stays valid when the entries move in memory. Each slot also keeps 32 bits of its key's
// hash: a probe compares keys only when those bits match, and the table grows by moving
// its slots by their stored bits, without hashing or reading a key again. The index is
// built on the first lookup in a map that has grown past the linear limit, kept up by
// later additions and dropped when an entry is removed. Appending keys known to be new
// (AddNew) does no lookup, so a map filled that way builds no index until one is needed.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "Core/Modules/Foundation/Data/HugePageMemory.h"

namespace Velmarin {

template <class V>
class OrderedMap {
 public:
  using Entry = std::pair<std::string, V>;
  // A long list's entries and index lie on huge pages (see HugePageMemory).
  using Entries = std::vector<Entry, HugePageMemory::LargeBlockAllocator<Entry>>;
  using iterator = typename Entries::iterator;
  using const_iterator = typename Entries::const_iterator;

  OrderedMap() = default;
  OrderedMap(const OrderedMap& other) : entries_(other.entries_) {}
  OrderedMap& operator=(const OrderedMap& other) {
    if (this != &other) {
      entries_ = other.entries_;
      index_.clear();
    }
    return *this;
  }
  OrderedMap(OrderedMap&&) noexcept = default;
  OrderedMap& operator=(OrderedMap&&) noexcept = default;

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // The value under the key, or null.
  V* Find(std::string_view key) {
    const std::size_t i = IndexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
  }
  const V* Find(std::string_view key) const {
    const std::size_t i = IndexOf(key);
    return i == npos ? nullptr : &entries_[i].second;
  }
  bool Contains(std::string_view key) const { return IndexOf(key) != npos; }

  // Asks for the memory a coming lookup or addition of the key will probe first, so that a
  // reader can do other work while it arrives. Changes nothing.
  void Prefetch(std::string_view key) const {
    if (index_.empty()) return;
    const Slot* slot = &index_[Hash(key) & (index_.size() - 1)];
    // The compiler drops a prefetch whose address comes out of a loop (the hash) unless the
    // address is made to look used.
    asm volatile("" : : "r"(slot));
    __builtin_prefetch(slot);
  }

  // Adds at the end; returns false (and changes nothing) when the key exists. One probe
  // both looks for the key and finds the slot of the new entry.
  bool Add(std::string_view key, V value) { return AddWith(key, [&] { return std::string(key); }, value); }
  bool Add(std::string&& key, V value) {
    return AddWith(std::string_view(key), [&] { return std::move(key); }, value);
  }
  bool Add(const std::string& key, V value) { return Add(std::string_view(key), std::move(value)); }
  bool Add(const char* key, V value) { return Add(std::string_view(key), std::move(value)); }

  // Appends under a key the caller knows is not in the map (as the indices of a list
  // being read are): no lookup at all, and the key's text is made once, in its entry.
  void AddNew(std::string_view key, V value) {
    MakeRoomForOne();
    if (!index_.empty()) {
      GrowIndexFor(entries_.size() + 1);
      PlaceSlot(Hash(key), entries_.size());
    }
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(std::move(value)));
  }

  // Sets the value of an existing key, or adds it at the end.
  void Set(std::string key, V value) {
    if (V* v = Find(key)) {
      *v = std::move(value);
      return;
    }
    Add(std::move(key), std::move(value));
  }
  bool Remove(std::string_view key) {
    const std::size_t i = IndexOf(key);
    if (i == npos) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    index_.clear();
    return true;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  void Reserve(std::size_t n) { entries_.reserve(n); }

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  static constexpr std::size_t kLinearLimit = 8;
  static constexpr std::size_t kInitialCapacity = 4;
  static constexpr std::size_t kMinSlots = 16;
  static constexpr std::size_t kQuickGrowth = 4096;
  static constexpr std::size_t kAppendAhead = 16;
  static constexpr std::size_t kLargestQuickBlock = std::size_t{64} << 20;

  // Slot of the index: the entry's position + 1 (0 is an empty slot) and the low 32 bits
  // of its key's hash, which also place the slot in the table.
  struct Slot {
    std::uint32_t position;
    std::uint32_t hash;
  };

  static bool SameKey(const std::string& stored, std::string_view key) {
    return stored.size() == key.size() && (key.empty() || std::memcmp(stored.data(), key.data(), key.size()) == 0);
  }

  // A short-key hash: eight bytes per step, a final mix so that the low bits are good.
  static std::uint32_t Hash(std::string_view key) {
    const char* p = key.data();
    std::size_t n = key.size();
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xC2B2AE3D27D4EB4Full);
    while (n >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      h = (h ^ word) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
      p += 8;
      n -= 8;
    }
    if (n > 0) {
      std::uint64_t word = 0;
      for (std::size_t k = 0; k < n; ++k) word |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
      h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    }
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
  }

  std::size_t IndexOf(std::string_view key) const {
    if (entries_.size() <= kLinearLimit) {
      for (std::size_t i = 0; i < entries_.size(); ++i)
        if (SameKey(entries_[i].first, key)) return i;
      return npos;
    }
    if (index_.empty()) BuildIndex();
    const std::uint32_t hash = Hash(key);
    const std::size_t mask = index_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const Slot& s = index_[slot];
      if (s.position == 0) return npos;
      if (s.hash == hash && SameKey(entries_[s.position - 1].first, key)) return s.position - 1;
    }
  }

  template <class MakeKey>
  bool AddWith(std::string_view key, MakeKey&& makeKey, V& value) {
    if (entries_.size() < kLinearLimit) {
      // The map stays within the linear limit: a scan, and no index.
      for (const Entry& e : entries_)
        if (SameKey(e.first, key)) return false;
      MakeRoomForOne();
      entries_.emplace_back(makeKey(), std::move(value));
      return true;
    }
    if (index_.empty()) BuildIndex();
    GrowIndexFor(entries_.size() + 1);
    const std::uint32_t hash = Hash(key);
    const std::size_t mask = index_.size() - 1;
    std::size_t slot = hash & mask;
    for (;; slot = (slot + 1) & mask) {
      const Slot& s = index_[slot];
      if (s.position == 0) break;
      if (s.hash == hash && SameKey(entries_[s.position - 1].first, key)) return false;
    }
    MakeRoomForOne();
    entries_.emplace_back(makeKey(), std::move(value));
    index_[slot] = Slot{static_cast<std::uint32_t>(entries_.size()), hash};
    return true;
  }

  // Most maps hold a handful of entries: one allocation instead of growing 1, 2, 4. A large
  // map grows four times at a time, so its entries move a third as often; the room it does
  // not use yet is never touched. Once its entries take blocks of their own (see
  // HugePageMemory), where untouched room is address space only, it grows sixteen times at
  // a time up to blocks of kLargestQuickBlock: a long list being read moves a quarter as
  // many entries again.
  void MakeRoomForOne() {
    const std::size_t capacity = entries_.capacity();
    // A long map being filled writes its entries into memory the caches do not hold: the
    // entry a few appends on is asked for now. (A prefetch past the room's end never faults;
    // the address is counted as a number, not as a pointer.)
    if (capacity >= kQuickGrowth) {
      const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(entries_.data() + entries_.size());
      __builtin_prefetch(reinterpret_cast<const void*>(ahead + kAppendAhead * sizeof(Entry)), 1);
    }
    if (entries_.size() < capacity) return;
    if (capacity == 0) {
      entries_.reserve(kInitialCapacity);
    } else if (capacity * 4 * sizeof(Entry) >= HugePageMemory::kWorthFrom &&
               capacity * 16 * sizeof(Entry) <= kLargestQuickBlock) {
      entries_.reserve(capacity * 16);
    } else if (capacity >= kQuickGrowth) {
      entries_.reserve(capacity * 4);
    }
  }

  // A table at most half full.
  static std::size_t SlotsFor(std::size_t entries) {
    std::size_t slots = kMinSlots;
    while (slots < entries * 2 + 2) slots *= 2;
    return slots;
  }

  void BuildIndex() const {
    index_.assign(SlotsFor(entries_.size()), Slot{0, 0});
    for (std::size_t i = 0; i < entries_.size(); ++i) PlaceSlot(Hash(entries_[i].first), i);
  }

  // Makes room for `entries` entries, moving the slots by their stored hash bits.
  void GrowIndexFor(std::size_t entries) const {
    if (entries * 2 + 2 <= index_.size()) return;
    Slots old = std::move(index_);
    index_.assign(SlotsFor(entries), Slot{0, 0});
    const std::size_t mask = index_.size() - 1;
    for (const Slot& s : old) {
      if (s.position == 0) continue;
      std::size_t slot = s.hash & mask;
      while (index_[slot].position != 0) slot = (slot + 1) & mask;
      index_[slot] = s;
    }
  }

  void PlaceSlot(std::uint32_t hash, std::size_t position) const {
    const std::size_t mask = index_.size() - 1;
    std::size_t slot = hash & mask;
    while (index_[slot].position != 0) slot = (slot + 1) & mask;
    index_[slot] = Slot{static_cast<std::uint32_t>(position + 1), hash};
  }

  using Slots = std::vector<Slot, HugePageMemory::LargeBlockAllocator<Slot>>;
  Entries entries_;
  mutable Slots index_;
};

}  // namespace Velmarin
