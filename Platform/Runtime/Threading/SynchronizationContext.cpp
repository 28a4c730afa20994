/*
 * Holds the process-wide main context in one atomic pointer; the release in SetMain pairs with the
 * acquire in Main, so a reader sees the context fully built.
 */
#include "Platform/Runtime/Threading/SynchronizationContext.h"

#include <atomic>

namespace System::Threading {

namespace {
std::atomic<SynchronizationContext*> mainContext{nullptr};
}  // namespace

SynchronizationContext* SynchronizationContext::Main() noexcept { return mainContext.load(std::memory_order_acquire); }

SynchronizationContext* SynchronizationContext::SetMain(SynchronizationContext* context) noexcept {
  return mainContext.exchange(context, std::memory_order_acq_rel);
}

}  // namespace System::Threading
