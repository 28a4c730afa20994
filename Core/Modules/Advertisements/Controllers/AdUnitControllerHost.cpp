#include <atomic>

#include "Core/Modules/Advertisements/Controllers/IAdUnitControllerHost.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/StateEventBase.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"

namespace Velmarin::Advertisements {

namespace {

// Read from the threads that deliver provider reports (the state-change debug setting), so
// the slot is atomic.
std::atomic<std::shared_ptr<std::weak_ptr<IAdUnitControllerHost>>>& Slot() {
  static std::atomic<std::shared_ptr<std::weak_ptr<IAdUnitControllerHost>>> slot;
  return slot;
}

}  // namespace

std::shared_ptr<IAdUnitControllerHost> AdUnitControllerHost::Installed() {
  const auto installed = Slot().load(std::memory_order_acquire);
  return installed ? installed->lock() : nullptr;
}

std::shared_ptr<IAdUnitControllerHost> AdUnitControllerHost::Current() {
  if (auto host = Installed()) return host;
  return Core::GetService<IAdUnitControllerHost>();
}

void AdUnitControllerHost::Install(std::weak_ptr<IAdUnitControllerHost> host) {
  if (host.expired()) {
    Slot().store(nullptr, std::memory_order_release);
    StateEventBase::SetDebugStateChangesReader(nullptr);
    return;
  }
  Slot().store(std::make_shared<std::weak_ptr<IAdUnitControllerHost>>(std::move(host)), std::memory_order_release);
  // The providers' state-change lines follow the host's setting.
  StateEventBase::SetDebugStateChangesReader([] {
    const auto current = Installed();
    return current && current->DebugProviderStateChanges();
  });
}

}  // namespace Velmarin::Advertisements
