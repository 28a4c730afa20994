#pragma once
// A priority queue keyed by float: the lowest key leaves first, equal keys in arrival order.
// Members can be found, re-keyed and listed in storage order (arrival order).
//
//   PriorityQueue<std::shared_ptr<Request>> queue;
//   queue.Enqueue(request, 2.0f);
//   queue.UpdatePriority(request, 1.0f);
//   auto next = queue.Dequeue();

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Velmarin::CrossPromo {

template <class T>
class PriorityQueue {
 public:
  struct Node {
    T item;
    float priority;
    std::uint64_t order;
  };

  void Enqueue(T item, float priority) { nodes_.push_back(Node{std::move(item), priority, next_++}); }

  // The most urgent member; a std::out_of_range for an empty queue.
  T Dequeue() {
    const std::size_t i = MinIndex();
    T item = std::move(nodes_[i].item);
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(i));
    return item;
  }
  const T& First() const { return nodes_[MinIndex()].item; }

  bool Contains(const T& item) const { return Find(item) != nullptr; }
  std::optional<float> GetPriority(const T& item) const {
    const Node* node = Find(item);
    return node ? std::optional<float>(node->priority) : std::nullopt;
  }
  // Changes a member's key; its place among equal keys stays its arrival.
  void UpdatePriority(const T& item, float priority) {
    if (Node* node = const_cast<Node*>(Find(item))) node->priority = priority;
  }

  std::size_t Count() const { return nodes_.size(); }
  void Clear() { nodes_.clear(); }
  // The members in storage order.
  const std::vector<Node>& Nodes() const { return nodes_; }

 private:
  std::size_t MinIndex() const {
    if (nodes_.empty()) throw std::out_of_range("The priority queue is empty.");
    std::size_t best = 0;
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
      const Node& a = nodes_[i];
      const Node& b = nodes_[best];
      if (a.priority < b.priority || (a.priority == b.priority && a.order < b.order)) best = i;
    }
    return best;
  }
  const Node* Find(const T& item) const {
    for (const Node& node : nodes_)
      if (node.item == item) return &node;
    return nullptr;
  }

  std::vector<Node> nodes_;
  std::uint64_t next_ = 0;
};

}  // namespace Velmarin::CrossPromo
