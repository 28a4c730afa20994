/*
 * Publishes provider states: a report is logged if enabled, then stored, then raised as an event.
 * The logging switch is one reader shared by the whole process, held in an atomic shared pointer
 * so that it can be replaced while providers report.
 */
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/StateEventBase.h"

#include <memory>
#include <utility>

#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin::Advertisements {

namespace {

std::atomic<std::shared_ptr<const StateEventBase::DebugStateChangesReader>>& DebugReader() {
  static std::atomic<std::shared_ptr<const StateEventBase::DebugStateChangesReader>> reader;
  return reader;
}

bool DebugStateChanges() {
  // The local copy keeps the reader alive during the call, even if another thread replaces it
  // meanwhile.
  const auto reader = DebugReader().load(std::memory_order_acquire);
  return reader && (*reader)();
}

}  // namespace

void StateEventBase::SetDebugStateChangesReader(DebugStateChangesReader reader) {
  DebugReader().store(reader ? std::make_shared<const DebugStateChangesReader>(std::move(reader)) : nullptr,
                      std::memory_order_release);
}

void StateEventBase::SetState(AdState newState) {
  if (DebugStateChanges()) {
    // Must come before the store below, after which State() would normally equal newState and a
    // real change would be logged as a repeat.
    if (newState == State()) {
      Log::InfoFormat("[Advertisements:{0}]: warning, state was already {1}", GetType().Name(), newState);
    } else {
      Log::InfoFormat("[Advertisements:{0}]: {1} -> setting state {2} ", GetType().Name(), "SetState", newState);
    }
  }
  state_.store(newState, std::memory_order_release);
  try {
    stateChanged_.Invoke(newState);
  } catch (const System::InvalidOperationException& exception) {
    Log::ErrorFormat("[Advertisements:{0}]: exception captured {1}", GetType().Name(), exception.Message());
  }
}

}  // namespace Velmarin::Advertisements
