/*
 * Counts nested locks and signals only the outer edges: Raise, Raise, Release, Release invokes
 * Locked once and Unlocked once.
 */
#include "Core/Modules/CoreServices/Semaphore.h"

#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Platform/Runtime/Exception.h"

namespace Velmarin {

void Semaphore::Raise() {
  const bool wasUnlocked = value_ == 0;
  ++value_;
  if (wasUnlocked) Locked.Invoke();
}

void Semaphore::Release() {
  if (value_ == 0) {
    Exceptions::Throw(System::InvalidOperationException(ReleaseAtZeroMessage));
    // Needed because Throw may return after logging; the count would otherwise become -1.
    return;
  }
  --value_;
  if (value_ == 0) Unlocked.Invoke();
}

}  // namespace Velmarin
