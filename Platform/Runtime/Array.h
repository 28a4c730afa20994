#pragma once
// A C# array (`T[]`, `T[,]`, ...): a fixed number of dimensions, each with a length set at
// creation, elements stored in row-major order. `Array<int>` is "System.Int32[]",
// `Array<int, 2>` is "System.Int32[,]". Jagged arrays are arrays of arrays.

#include <array>
#include <cstddef>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>

namespace System {

template <class T, std::size_t Rank = 1>
class Array {
  static_assert(Rank >= 1, "An array has at least one dimension");

 public:
  using value_type = T;
  static constexpr std::size_t rank = Rank;

  Array() = default;
  // An array with the given length per dimension, filled with default elements.
  explicit Array(const std::array<std::size_t, Rank>& lengths) { Resize(lengths); }
  // A one-dimensional array of the given elements.
  Array(std::initializer_list<T> items)
    requires(Rank == 1)
      : lengths_{items.size()}, items_(std::make_unique<T[]>(items.size())), count_(items.size()) {
    std::copy(items.begin(), items.end(), items_.get());
  }
  Array(const Array& other) : lengths_(other.lengths_), items_(std::make_unique<T[]>(other.count_)), count_(other.count_) {
    std::copy(other.begin(), other.end(), items_.get());
  }
  Array& operator=(const Array& other) {
    if (this != &other) {
      Array copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  Array(Array&& other) noexcept
      : lengths_(std::exchange(other.lengths_, {})), items_(std::move(other.items_)), count_(std::exchange(other.count_, 0)) {}
  Array& operator=(Array&& other) noexcept {
    lengths_ = std::exchange(other.lengths_, {});
    items_ = std::move(other.items_);
    count_ = std::exchange(other.count_, 0);
    return *this;
  }
  ~Array() = default;

  // The number of elements over all dimensions.
  std::size_t Length() const { return count_; }
  std::size_t GetLength(std::size_t dimension) const { return dimension < Rank ? lengths_[dimension] : 0; }
  const std::array<std::size_t, Rank>& Lengths() const { return lengths_; }

  T& operator[](std::size_t index)
    requires(Rank == 1)
  {
    return items_[index];
  }
  const T& operator[](std::size_t index) const
    requires(Rank == 1)
  {
    return items_[index];
  }
  // The element at one index per dimension.
  template <class... I>
    requires(sizeof...(I) == Rank)
  T& At(I... indices) {
    return items_[FlatIndex({static_cast<std::size_t>(indices)...})];
  }
  template <class... I>
    requires(sizeof...(I) == Rank)
  const T& At(I... indices) const {
    return items_[FlatIndex({static_cast<std::size_t>(indices)...})];
  }

  // Elements in row-major order.
  T* Data() { return items_.get(); }
  const T* Data() const { return items_.get(); }
  T* begin() { return items_.get(); }
  T* end() { return items_.get() + count_; }
  const T* begin() const { return items_.get(); }
  const T* end() const { return items_.get() + count_; }

  // Replaces the content with default elements of the given lengths.
  void Resize(const std::array<std::size_t, Rank>& lengths) {
    std::size_t total = 1;
    for (std::size_t n : lengths) total *= n;
    items_ = total ? std::make_unique<T[]>(total) : nullptr;
    lengths_ = lengths;
    count_ = total;
  }
  // The same from a list of lengths; missing dimensions have length 0.
  void Resize(std::span<const std::size_t> lengths) {
    std::array<std::size_t, Rank> l{};
    for (std::size_t d = 0; d < Rank && d < lengths.size(); ++d) l[d] = lengths[d];
    Resize(l);
  }

  bool operator==(const Array& other) const {
    return lengths_ == other.lengths_ && std::equal(begin(), end(), other.begin(), other.end());
  }

 private:
  std::size_t FlatIndex(const std::array<std::size_t, Rank>& indices) const {
    std::size_t flat = 0;
    for (std::size_t d = 0; d < Rank; ++d) flat = flat * lengths_[d] + indices[d];
    return flat;
  }

  std::array<std::size_t, Rank> lengths_{};
  std::unique_ptr<T[]> items_;
  std::size_t count_ = 0;
};

}  // namespace System
