#pragma once
// A map from text keys to values that keeps its keys in insertion order. Keys compare
// ordinally. Small maps search linearly; larger ones keep a hash index.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
      index_.reset();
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
    entries_.emplace_back(std::move(key), std::move(value));
    if (index_) {
      index_->emplace(std::string_view(entries_.back().first), entries_.size() - 1);
      // emplace_back may have moved the strings the index views: rebuild when it did.
      if (entries_.capacity() != indexedCapacity_) index_.reset();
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
    index_.reset();
    return true;
  }
  void Clear() {
    entries_.clear();
    index_.reset();
  }
  void Reserve(std::size_t n) {
    entries_.reserve(n);
    index_.reset();
  }

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  static constexpr std::size_t kLinearLimit = 8;

  std::size_t IndexOf(std::string_view key) const {
    if (entries_.size() <= kLinearLimit) {
      for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first == key) return i;
      return npos;
    }
    if (!index_) {
      index_ = std::make_unique<std::unordered_map<std::string_view, std::size_t>>();
      index_->reserve(entries_.size() * 2);
      for (std::size_t i = 0; i < entries_.size(); ++i) index_->emplace(std::string_view(entries_[i].first), i);
      indexedCapacity_ = entries_.capacity();
    }
    auto it = index_->find(key);
    return it == index_->end() ? npos : it->second;
  }

  std::vector<Entry> entries_;
  mutable std::unique_ptr<std::unordered_map<std::string_view, std::size_t>> index_;
  mutable std::size_t indexedCapacity_ = 0;
};

}  // namespace Velmarin
