#pragma once
// The common algorithm of the pools; subclasses say how an element is made and destroyed.
//
// - Get(): the most recently returned waiting element (one found destroyed meanwhile is
//   dropped and the next one tried), else a new one from CreateElement(); then
//   OnObjectTaken.
// - Release(element): an element not handed out by this pool is ignored. When the limit of
//   waiting elements is reached, or the element was destroyed, OnObjectReturned then
//   DestroyElement; otherwise it waits for reuse and OnObjectReturned runs.
// - Count is the number of the pool's elements that exist (Active + Inactive): it drops
//   when the pool destroys an element or finds one destroyed.
//
// Elements are handles (std::shared_ptr of a class) or copyable values compared with ==.
// An element counts as destroyed when it is an engine object (Engine::Object) that no
// longer exists; other elements never are. Not synchronised.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "Core/Modules/Foundation/ObjectPool/IObjectPool.h"
#include "Platform/Engine/Object.h"

namespace Velmarin {

namespace Detail {

template <class T>
struct IsSharedPointer : std::false_type {};
template <class U>
struct IsSharedPointer<std::shared_ptr<U>> : std::true_type {};

// Whether a pool element was destroyed: engine objects that no longer exist are.
template <class T>
struct PoolElementTraits {
  static bool IsDestroyed(const T&) { return false; }
};
template <class U>
  requires std::is_base_of_v<::Engine::Object, U>
struct PoolElementTraits<std::shared_ptr<U>> {
  static bool IsDestroyed(const std::shared_ptr<U>& element) { return !element || element->IsDestroyed(); }
};
template <class U>
  requires std::is_base_of_v<::Engine::Object, U>
struct PoolElementTraits<U*> {
  static bool IsDestroyed(const U* element) { return !element || element->IsDestroyed(); }
};

template <class T>
concept HashablePoolElement = requires(const T& t) {
  { std::hash<T>{}(t) } -> std::convertible_to<std::size_t>;
};

// The elements handed out: hashed when the element type allows it.
template <class T>
class PoolElementsInUse {
 public:
  std::size_t Size() const { return elements_.size(); }
  void Add(const T& element) {
    if constexpr (HashablePoolElement<T>) {
      elements_.insert(element);
    } else {
      elements_.push_back(element);
    }
  }
  // Removes one occurrence; false when there is none.
  bool Remove(const T& element) {
    if constexpr (HashablePoolElement<T>) {
      auto it = elements_.find(element);
      if (it == elements_.end()) return false;
      elements_.erase(it);
    } else {
      auto it = std::find(elements_.begin(), elements_.end(), element);
      if (it == elements_.end()) return false;
      *it = std::move(elements_.back());
      elements_.pop_back();
    }
    return true;
  }

 private:
  std::conditional_t<HashablePoolElement<T>, std::unordered_multiset<T>, std::vector<T>> elements_;
};

}  // namespace Detail

template <class T>
class BaseObjectPool : public virtual IObjectPool<T> {
 public:
  ~BaseObjectPool() override = default;

  std::int32_t Count() const override { return count_; }
  std::int32_t Active() const override { return static_cast<std::int32_t>(objectsInUse_.Size()); }
  std::int32_t Inactive() const override { return static_cast<std::int32_t>(stack_.size()); }
  std::uint32_t MaximumInactiveElements() const override { return maximumInactiveElements_; }
  void SetMaximumInactiveElements(std::uint32_t value) override { maximumInactiveElements_ = value; }

  T Get() override {
    T element = TakeWaitingOrCreate();
    objectsInUse_.Add(element);
    OnObjectTaken(element);
    return element;
  }

  void Release(const T& element) override {
    if (!objectsInUse_.Remove(element)) return;
    const bool full = maximumInactiveElements_ > 0 && stack_.size() >= maximumInactiveElements_;
    if (full || Detail::PoolElementTraits<T>::IsDestroyed(element)) {
      OnObjectReturned(element);
      DestroyElement(element);
      --count_;
      return;
    }
    stack_.push_back(element);
    OnObjectReturned(element);
  }

  void Clear() override {
    // Taken off the stack first, so a destructor that reaches back into the pool sees a
    // consistent pool.
    std::vector<T> waiting;
    waiting.swap(stack_);
    for (const T& element : waiting) {
      --count_;
      DestroyElement(element);
    }
  }

  void Populate(std::int32_t size) override {
    while (static_cast<std::int64_t>(stack_.size()) < size) {
      stack_.push_back(CreateElement());
      ++count_;
    }
  }

 protected:
  BaseObjectPool() = default;

  virtual T CreateElement() = 0;
  virtual void DestroyElement(const T& element) = 0;
  virtual void OnObjectTaken(const T& /*element*/) {}
  virtual void OnObjectReturned(const T& /*element*/) {}

 private:
  T TakeWaitingOrCreate() {
    while (!stack_.empty()) {
      T element = std::move(stack_.back());
      stack_.pop_back();
      if (!Detail::PoolElementTraits<T>::IsDestroyed(element)) return element;
      --count_;
    }
    T element = CreateElement();
    ++count_;
    return element;
  }

  // The waiting elements; the most recently returned one is at the back.
  std::vector<T> stack_;
  Detail::PoolElementsInUse<T> objectsInUse_;
  std::int32_t count_ = 0;
  std::uint32_t maximumInactiveElements_ = 0;
};

}  // namespace Velmarin
