#pragma once
// The registrations one component made on the game's events, so that it removes exactly
// those when it is destroyed:
//
//   class LowAmmoBanner : public Engine::ScriptBehaviour {
//    protected:
//     void Awake() override {
//       subscriptions_.Add(ActionManager::OnLowAmmo, this, &LowAmmoBanner::Show);
//       subscriptions_.Add(ActionManager::OnAmmoPickup, this, &LowAmmoBanner::Hide);
//     }
//     void OnDestroy() override { subscriptions_.RemoveAll(); }
//    private:
//     EventSubscriptions subscriptions_;
//   };
//
// Each handler keeps its (object, member) identity on the event, so code that removes it by
// identity (`event.Remove(this, &T::Member)`) finds it too. `RemoveAll` takes out only the
// registrations made through this list (by their tokens), also when the same handler was
// added twice or another object registered the same member. The destructor removes what
// is left, so a component dropped without its destroy callback leaves nothing behind.
//
// The events must outlive the list (the hub's events live as long as the process).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Platform/Runtime/Event.h"

class EventSubscriptions {
 public:
  EventSubscriptions() = default;
  EventSubscriptions(const EventSubscriptions&) = delete;
  EventSubscriptions& operator=(const EventSubscriptions&) = delete;
  ~EventSubscriptions() { RemoveAll(); }

  // obj->*member as a handler of `event`.
  template <class... Args, class T, class R, class... P>
  void Add(System::Event<Args...>& event, T* obj, R (T::*member)(P...)) {
    Keep(event, event.Add(obj, member));
  }

  // A handler with the identity (target, key).
  template <class... Args>
  void Add(System::Event<Args...>& event, const void* target, std::uintptr_t key,
           typename System::Event<Args...>::Handler handler) {
    Keep(event, event.Add(target, key, std::move(handler)));
  }

  // Removes every registration made through this list, most recent first.
  void RemoveAll() {
    while (!removals_.empty()) {
      auto remove = std::move(removals_.back());
      removals_.pop_back();
      remove();
    }
  }

  std::size_t Count() const { return removals_.size(); }

 private:
  template <class... Args>
  void Keep(System::Event<Args...>& event, System::EventToken token) {
    if (token != 0) removals_.emplace_back([&event, token] { event.Remove(token); });
  }

  std::vector<std::function<void()>> removals_;
};
