#pragma once
// Multicast events: the C++ form of a C# event or delegate field.
//
// - Handlers are called in the order they were added, over a snapshot taken when the
//   event is raised, so handlers may add or remove handlers while it runs.
// - Every handler has an identity: the token returned by Add, or an (object, member) pair.
//   Removing by identity takes the most recently added identical registration, as
//   removing a delegate from a C# multicast list does.
// - Raising an event with no handler does nothing.
// - Subscription is lock-free: the handler list is an immutable snapshot published with
//   an atomic compare-and-exchange.
// - An event nobody subscribed to is one null pointer: the slot of its snapshot is made at
//   the first subscription and kept until the event is destroyed (most events of a large
//   tree of observable values are never subscribed to).
// - A handler that throws stops the rest of that raise; the exception reaches the raiser.
//   Batches that must survive a throwing handler catch per handler themselves.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace System {

// Identity of a handler. `target` is the object the handler belongs to (or null),
// `method` tells apart different handlers of one object; `token` is unique per Add.
struct HandlerIdentity {
  const void* target = nullptr;
  std::uintptr_t method = 0;
  bool operator==(const HandlerIdentity&) const = default;
};

namespace Detail {
std::uint64_t NextEventToken();

template <class Pm>
std::uintptr_t MemberKey(Pm pm) {
  // Member-function pointers may be wider than a pointer; fold their bytes into a key.
  static_assert(sizeof(Pm) % sizeof(std::uintptr_t) == 0);
  std::uintptr_t words[sizeof(Pm) / sizeof(std::uintptr_t)];
  __builtin_memcpy(words, &pm, sizeof(Pm));
  std::uintptr_t key = 0x9e3779b97f4a7c15ull;
  for (auto w : words) key = (key ^ w) * 0x100000001b3ull;
  return key | 1u;
}
}  // namespace Detail

// A token that names one registration. Zero is "no registration".
using EventToken = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { delete state_.load(std::memory_order_acquire); }

  // Adds a handler with no identity beyond its token.
  EventToken Add(Handler handler) { return AddEntry(std::move(handler), HandlerIdentity{}); }

  // Adds a handler identified by (target, key); Remove(target, key) removes it again.
  EventToken Add(const void* target, std::uintptr_t key, Handler handler) {
    return AddEntry(std::move(handler), HandlerIdentity{target, key});
  }

  // Adds obj->*member as a handler, identified by the pair.
  template <class T, class R, class... P>
  EventToken Add(T* obj, R (T::*member)(P...)) {
    return AddEntry([obj, member](Args... a) { (obj->*member)(std::forward<Args>(a)...); },
                    HandlerIdentity{obj, Detail::MemberKey(member)});
  }

  // Removes the registration with this token. Returns whether one was removed.
  bool Remove(EventToken token) {
    if (token == 0) return false;
    return RemoveWhere([token](const Entry& e) { return e.token == token; });
  }

  // Removes the most recent registration of (target, key).
  bool Remove(const void* target, std::uintptr_t key) {
    HandlerIdentity id{target, key};
    return RemoveWhere([id](const Entry& e) { return e.identity == id; });
  }

  template <class T, class R, class... P>
  bool Remove(T* obj, R (T::*member)(P...)) {
    return Remove(obj, Detail::MemberKey(member));
  }

  // Removes every registration whose target is `target`.
  void RemoveAllOf(const void* target) {
    State* state = state_.load(std::memory_order_acquire);
    if (!state) return;
    for (;;) {
      auto current = state->list.load(std::memory_order_acquire);
      if (!current) return;
      auto next = std::make_shared<List>();
      for (const auto& e : *current)
        if (e.identity.target != target) next->push_back(e);
      if (next->size() == current->size()) return;
      if (Publish(*state, current, next->empty() ? nullptr : next)) return;
    }
  }

  void Clear() {
    if (State* state = state_.load(std::memory_order_acquire)) state->list.store(nullptr, std::memory_order_release);
  }

  bool HasHandlers() const {
    const State* state = state_.load(std::memory_order_acquire);
    if (!state) return false;
    auto current = state->list.load(std::memory_order_acquire);
    return current && !current->empty();
  }
  std::size_t Count() const {
    const State* state = state_.load(std::memory_order_acquire);
    if (!state) return 0;
    auto current = state->list.load(std::memory_order_acquire);
    return current ? current->size() : 0;
  }

  // Raises the event: every handler of the current snapshot, in order.
  template <class... A>
  void Invoke(A&&... args) const {
    const State* state = state_.load(std::memory_order_acquire);
    if (!state) return;
    auto snapshot = state->list.load(std::memory_order_acquire);
    if (!snapshot) return;
    for (const auto& e : *snapshot) e.handler(args...);
  }
  template <class... A>
  void operator()(A&&... args) const {
    Invoke(std::forward<A>(args)...);
  }

 private:
  struct Entry {
    Handler handler;
    HandlerIdentity identity;
    EventToken token;
  };
  using List = std::vector<Entry>;
  // Where the current snapshot is published; made at the first subscription.
  struct State {
    std::atomic<std::shared_ptr<const List>> list{};
  };

  // The event's state, made now if it has none: of threads subscribing at once for the
  // first time, one installs its state and the others use that one.
  State& EnsureState() {
    State* state = state_.load(std::memory_order_acquire);
    if (state) return *state;
    auto made = std::make_unique<State>();
    if (state_.compare_exchange_strong(state, made.get(), std::memory_order_acq_rel, std::memory_order_acquire))
      return *made.release();
    return *state;
  }

  EventToken AddEntry(Handler handler, HandlerIdentity identity) {
    if (!handler) return 0;
    const EventToken token = Detail::NextEventToken();
    State& state = EnsureState();
    for (;;) {
      auto current = state.list.load(std::memory_order_acquire);
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      next->push_back(Entry{handler, identity, token});
      if (Publish(state, current, next)) return token;
    }
  }

  template <class Pred>
  bool RemoveWhere(Pred pred) {
    State* state = state_.load(std::memory_order_acquire);
    if (!state) return false;
    for (;;) {
      auto current = state->list.load(std::memory_order_acquire);
      if (!current) return false;
      // Most recent matching registration first.
      std::size_t found = current->size();
      for (std::size_t i = current->size(); i-- > 0;) {
        if (pred((*current)[i])) {
          found = i;
          break;
        }
      }
      if (found == current->size()) return false;
      std::shared_ptr<const List> next;
      if (current->size() > 1) {
        auto copy = std::make_shared<List>(*current);
        copy->erase(copy->begin() + static_cast<std::ptrdiff_t>(found));
        next = std::move(copy);
      }
      if (Publish(*state, current, next)) return true;
    }
  }

  static bool Publish(State& state, std::shared_ptr<const List>& expected, std::shared_ptr<const List> next) {
    return state.list.compare_exchange_weak(expected, std::move(next), std::memory_order_acq_rel,
                                            std::memory_order_acquire);
  }

  std::atomic<State*> state_{nullptr};
};

// Removes its registration when it goes out of scope (for subscribers that leave at
// destruction). Holds no reference to the event's storage beyond the event itself, so
// it must not outlive the event it is connected to.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  template <class... Args>
  ScopedConnection(Event<Args...>& ev, EventToken token)
      : disconnect_([&ev, token] { ev.Remove(token); }) {}
  ScopedConnection(ScopedConnection&& other) noexcept : disconnect_(std::move(other.disconnect_)) {
    other.disconnect_ = nullptr;
  }
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      disconnect_ = std::move(other.disconnect_);
      other.disconnect_ = nullptr;
    }
    return *this;
  }
  ~ScopedConnection() { Disconnect(); }
  void Disconnect() {
    if (disconnect_) {
      auto d = std::move(disconnect_);
      disconnect_ = nullptr;
      d();
    }
  }

 private:
  std::function<void()> disconnect_;
};

}  // namespace System
