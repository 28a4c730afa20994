#pragma once
// The base of every ad provider: the provider's state, starting at PreInitialization, and the
// notification of its listeners on every report.
//
// Providers report with `SetState`, on the thread that delivers their outside events. The
// state is atomic, so it may be read from any thread; `StateChanged` runs on the reporting
// thread.
//
// Logging of the reports follows the advertisements configuration node's
// `debugProviderStateChanges` (default false). That node belongs to the advertisements
// module, which installs a reader of the setting with `SetDebugStateChangesReader` (the reader
// loads and keeps the node on its first call); while none is installed nothing is logged.

#include <atomic>
#include <functional>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdState.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin::Advertisements {

class StateEventBase : public virtual IAdState {
 public:
  using DebugStateChangesReader = std::function<bool()>;

  StateEventBase() = default;
  ~StateEventBase() override = default;

  AdState State() const override { return state_.load(std::memory_order_acquire); }
  System::Event<AdState>& StateChanged() override { return stateChanged_; }

  // Installs (or, with an empty function, removes) the reader of `debugProviderStateChanges`
  // shared by all providers.
  static void SetDebugStateChangesReader(DebugStateChangesReader reader);

 protected:
  // Stores the state and raises `StateChanged` with it, also when it did not change. An
  // InvalidOperationException thrown by a listener is logged as an error and goes no further;
  // any other exception reaches the caller. The state is stored before listeners run.
  void SetState(AdState newState);

 private:
  std::atomic<AdState> state_{AdState::PreInitialization};
  System::Event<AdState> stateChanged_;
};

}  // namespace Velmarin::Advertisements
