#pragma once
// A first-in first-out queue that also allows removal from the middle. Enumerates from
// head to tail. Not synchronised.

#include <algorithm>
#include <cstddef>
#include <list>
#include <utility>

#include "Platform/Runtime/Exception.h"

namespace Velmarin {

template <class T>
class ManagedQueue {
 public:
  using const_iterator = typename std::list<T>::const_iterator;

  // The elements, head first.
  const std::list<T>& List() const { return list_; }

  std::size_t Count() const { return list_.size(); }

  void Enqueue(T item) { list_.push_back(std::move(item)); }

  // Removes and returns the head. An empty queue is a System::InvalidOperationException.
  T Dequeue() {
    RequireElements();
    T head = std::move(list_.front());
    list_.pop_front();
    return head;
  }

  // The head. An empty queue is a System::InvalidOperationException.
  const T& Peek() const {
    RequireElements();
    return list_.front();
  }

  // Removes the first occurrence; reports whether there was one.
  bool Remove(const T& item) {
    auto it = std::find(list_.begin(), list_.end(), item);
    if (it == list_.end()) return false;
    list_.erase(it);
    return true;
  }

  // Removes every element for which the predicate holds, walking from head to tail.
  // Returns how many were removed.
  template <class Predicate>
  std::size_t RemoveAllMatching(Predicate&& predicate) {
    return list_.remove_if(std::forward<Predicate>(predicate));
  }

  bool Contains(const T& item) const { return std::find(list_.begin(), list_.end(), item) != list_.end(); }

  void Clear() { list_.clear(); }

  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

 private:
  void RequireElements() const {
    if (list_.empty()) throw System::InvalidOperationException("Queue empty.");
  }

  std::list<T> list_;
};

}  // namespace Velmarin
