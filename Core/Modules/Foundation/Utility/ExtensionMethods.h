#pragma once
// General-purpose sequence helpers.
//
//   auto order = ExtensionMethods::TopologicalSort(services, dependenciesOf, true);
//   for (auto& item : ExtensionMethods::Yield(x)) ...
//
// TopologicalSort visits the items depth first in source order: each item comes after all
// of its dependencies, ties keep the source order, items reached only as dependencies are
// included, and an item listed several times appears once. When `throwOnCycle` is true,
// reaching an item that is still being visited raises a System::InvalidOperationException
// "Cyclic dependency found on item '{0}'" with the item's text; otherwise the edge that
// closes the cycle is ignored.
//
// Items are compared with ==, and hashed with std::hash when the type has one. The item's
// text is its System::Boxed text (numbers, strings, objects through ToString()); for other
// item types pass the text function yourself.

#include <cstddef>
#include <functional>
#include <memory>
#include <ranges>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/Runtime/Boxed.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin {

namespace Detail {

template <class T>
concept Hashable = requires(const T& t) {
  { std::hash<T>{}(t) } -> std::convertible_to<std::size_t>;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

// The text of an item as C# formatting gives it, or "" for null.
template <class T>
std::string DefaultItemText(const T& item) {
  if constexpr (std::is_pointer_v<T>) {
    static_assert(std::is_base_of_v<System::Object, std::remove_cv_t<std::remove_pointer_t<T>>>,
                  "pass a text function for items of this type");
    return item ? item->ToString() : std::string{};
  } else if constexpr (IsSharedPtr<T>::value) {
    return item ? item->ToString() : std::string{};
  } else if constexpr (std::is_base_of_v<System::Object, T>) {
    return item.ToString();
  } else {
    static_assert(std::is_constructible_v<System::Boxed, const T&>, "pass a text function for items of this type");
    return System::Boxed(item).ToString();
  }
}

// Visit states of the items met so far. Hashed when the item type allows it, else a
// linear list (small graphs of items without a hash).
template <class T>
class VisitStates {
 public:
  enum class State { None, Visiting, Done };

  State Get(const T& item) const {
    if constexpr (Hashable<T>) {
      auto it = states_.find(item);
      return it == states_.end() ? State::None : it->second;
    } else {
      for (const auto& [key, state] : states_)
        if (key == item) return state;
      return State::None;
    }
  }
  void Set(const T& item, State state) {
    if constexpr (Hashable<T>) {
      states_[item] = state;
    } else {
      for (auto& [key, current] : states_) {
        if (key == item) {
          current = state;
          return;
        }
      }
      states_.emplace_back(item, state);
    }
  }

 private:
  std::conditional_t<Hashable<T>, std::unordered_map<T, State>, std::vector<std::pair<T, State>>> states_;
};

}  // namespace Detail

class ExtensionMethods {
 public:
  ExtensionMethods() = delete;

  // Orders `source` so that every item follows its dependencies. `dependencies(item)`
  // returns a sequence (possibly empty) of items for every item; `itemText(item)` gives
  // the text named by the cycle error.
  template <std::ranges::input_range Source, class Dependencies, class ItemText>
  static std::vector<std::ranges::range_value_t<Source>> TopologicalSort(const Source& source,
                                                                          Dependencies&& dependencies,
                                                                          bool throwOnCycle, ItemText&& itemText) {
    using T = std::ranges::range_value_t<Source>;
    using State = typename Detail::VisitStates<T>::State;

    std::vector<T> result;
    Detail::VisitStates<T> states;
    // Explicit stack instead of recursion: deep dependency chains cannot overflow it.
    struct Frame {
      T item;
      std::vector<T> dependencies;
      std::size_t next = 0;
    };
    std::vector<Frame> stack;

    auto enter = [&](const T& item) {
      switch (states.Get(item)) {
        case State::Done:
          return;
        case State::Visiting:
          if (throwOnCycle) {
            throw System::InvalidOperationException(
                System::Format("Cyclic dependency found on item '{0}'", std::string(std::invoke(itemText, item))));
          }
          return;
        case State::None:
          break;
      }
      states.Set(item, State::Visiting);
      Frame frame{item, {}, 0};
      for (auto&& dependency : std::invoke(dependencies, item)) frame.dependencies.push_back(T(dependency));
      stack.push_back(std::move(frame));
    };

    for (const auto& root : source) {
      enter(root);
      while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.dependencies.size()) {
          // Copy: entering may grow the stack and move the frame.
          T dependency = top.dependencies[top.next++];
          enter(dependency);
          continue;
        }
        states.Set(top.item, State::Done);
        result.push_back(std::move(top.item));
        stack.pop_back();
      }
    }
    return result;
  }

  // The same with the items' default text (see the top of this file).
  template <std::ranges::input_range Source, class Dependencies>
  static std::vector<std::ranges::range_value_t<Source>> TopologicalSort(const Source& source,
                                                                          Dependencies&& dependencies,
                                                                          bool throwOnCycle = false) {
    using T = std::ranges::range_value_t<Source>;
    return TopologicalSort(source, std::forward<Dependencies>(dependencies), throwOnCycle,
                           [](const T& item) { return Detail::DefaultItemText(item); });
  }

  // A sequence that yields `item` once.
  template <class T>
  static std::ranges::single_view<std::decay_t<T>> Yield(T&& item) {
    return std::ranges::single_view<std::decay_t<T>>(std::forward<T>(item));
  }
};

}  // namespace Velmarin
