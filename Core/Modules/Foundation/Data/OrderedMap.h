#pragma once
// A map from text keys to values that keeps its keys in insertion order. Keys compare
// ordinally. Small maps search linearly; larger ones keep a hash index.
//
// The index is an open-addressing table of entry positions (not of key pointers), so it
// stays valid when the entries move in memory; it is built on the first lookup in a map
// that has grown past the linear limit and dropped when an entry is removed.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velmarin {

template <class V>
class OrderedMap {
 public:
  using Entry = std::pair<std::string, V>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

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

  // Adds at the end; returns false (and changes nothing) when the key exists.
  bool Add(std::string key, V value) {
    if (IndexOf(key) != npos) return false;
    // Most maps hold a handful of entries: one allocation instead of growing 1, 2, 4.
    if (entries_.capacity() == 0) entries_.reserve(kInitialCapacity);
    entries_.emplace_back(std::move(key), std::move(value));
    if (!index_.empty()) {
      if (entries_.size() * 2 > index_.size()) {
        BuildIndex();
      } else {
        InsertSlot(entries_.size() - 1);
      }
    }
    return true;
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

  static bool SameKey(const std::string& stored, std::string_view key) {
    // Sizes and first bytes tell most keys apart without a call to memcmp.
    return stored.size() == key.size() &&
           (key.empty() || (stored[0] == key[0] && std::memcmp(stored.data(), key.data(), key.size()) == 0));
  }
  static std::size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

  std::size_t IndexOf(std::string_view key) const {
    if (entries_.size() <= kLinearLimit) {
      for (std::size_t i = 0; i < entries_.size(); ++i)
        if (SameKey(entries_[i].first, key)) return i;
      return npos;
    }
    if (index_.empty()) BuildIndex();
    const std::size_t mask = index_.size() - 1;
    for (std::size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t stored = index_[slot];
      if (stored == 0) return npos;
      if (SameKey(entries_[stored - 1].first, key)) return stored - 1;
    }
  }

  // A table at most half full: slots hold entry position + 1, 0 is empty.
  void BuildIndex() const {
    std::size_t slots = 16;
    while (slots < entries_.size() * 2 + 2) slots *= 2;
    index_.assign(slots, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) InsertSlot(i);
  }
  void InsertSlot(std::size_t position) const {
    const std::size_t mask = index_.size() - 1;
    std::size_t slot = Hash(entries_[position].first) & mask;
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<std::uint32_t>(position + 1);
  }

  std::vector<Entry> entries_;
  mutable std::vector<std::uint32_t> index_;
};

}  // namespace Velmarin
