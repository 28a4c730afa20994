#pragma once
// The advertisements event bus: tells the controllers that listen for an ad event (the banner
// and More Games controllers) when a fullscreen ad comes and goes. The advertisements service
// holds one and raises through it.
//
//   AdEventBus bus([this] { return ControllersInCreationOrder(); });
//   bus.Raise<FullscreenAdShownEvent>();
//
// - One entry per event type, built at the first raise of that type: one instance of the
//   event, made with its parameterless constructor and passed on every raise, and the
//   receivers: the controllers (in the order the receiver source gives them) that implement
//   `IAdEventHandler<TEvent>`. The receivers are fixed by that first raise; a controller that
//   comes later does not receive that event type.
// - Every receiver is called in order. One that throws is logged as an error and the others
//   still run, so a failing receiver cannot keep the fullscreen ad's owner from finishing its
//   show (the player's reward callback, the next preparation).
// - Main thread (the announcements of a show); no locks.

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/IAdEvent.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/Events/IAdEventHandler.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitControllerBase.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Advertisements {

class AdEventBus {
 public:
  using Receivers = std::vector<std::shared_ptr<IAdUnitControllerBase>>;
  using ReceiverSource = std::function<Receivers()>;

  explicit AdEventBus(ReceiverSource receivers) : receivers_(std::move(receivers)) {}
  AdEventBus(const AdEventBus&) = delete;
  AdEventBus& operator=(const AdEventBus&) = delete;

  template <class TEvent>
    requires std::is_base_of_v<IAdEvent, TEvent> && std::is_default_constructible_v<TEvent>
  void Raise() {
    // A copy, so a receiver that raises again cannot disturb this walk.
    const std::vector<Action> actions = EntryOf<TEvent>().actions;
    for (const Action& action : actions) {
      try {
        action();
      } catch (...) {
        LogReceiverFailure(System::Type::Of<TEvent>());
      }
    }
  }

  // The instance passed to the receivers of TEvent; null before its first raise.
  template <class TEvent>
  std::shared_ptr<const TEvent> Instance() const {
    const auto found = entries_.find(std::type_index(typeid(TEvent)));
    return found == entries_.end() ? nullptr : std::dynamic_pointer_cast<const TEvent>(found->second.instance);
  }

  // The number of receivers of TEvent fixed by its first raise (0 before it).
  template <class TEvent>
  std::size_t ReceiverCount() const {
    const auto found = entries_.find(std::type_index(typeid(TEvent)));
    return found == entries_.end() ? 0 : found->second.actions.size();
  }

 private:
  using Action = std::function<void()>;
  struct Entry {
    std::shared_ptr<const IAdEvent> instance;
    std::vector<Action> actions;
  };

  template <class TEvent>
  Entry& EntryOf() {
    const std::type_index key(typeid(TEvent));
    if (const auto found = entries_.find(key); found != entries_.end()) return found->second;
    Entry entry;
    auto instance = std::make_shared<const TEvent>();
    entry.instance = instance;
    for (const auto& receiver : receivers_ ? receivers_() : Receivers()) {
      auto handler = std::dynamic_pointer_cast<IAdEventHandler<TEvent>>(receiver);
      if (!handler) continue;
      // The bus keeps its receivers as the service keeps its controllers: for the program's life.
      entry.actions.push_back([handler, instance] { handler->OnAdEvent(*instance); });
    }
    return entries_.emplace(key, std::move(entry)).first->second;
  }

  // Logs the exception being handled.
  static void LogReceiverFailure(const System::Type& eventType);

  ReceiverSource receivers_;
  std::unordered_map<std::type_index, Entry> entries_;
};

}  // namespace Velmarin::Advertisements
