#pragma once
// A counting guard: `Raise()` counts up, `Release()` counts down. `Locked` is raised when
// the count leaves 0, `Unlocked` when it comes back to 0. Used by the activity service
// (nested entries), localized texts (batch edits) and the task worker (its lock).
//
// Releasing at 0 is an error handed to the diagnostics switch (Exceptions::Throw): thrown
// to the caller when the switch is on, only logged otherwise; the count stays 0 either way.
//
// Main thread only; nothing here locks.

#include <cstdint>

#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin {

class Semaphore : public virtual System::Object {
 public:
  static constexpr const char* ReleaseAtZeroMessage = "Semaphore exception: Value is 0 when trying to release";

  std::int32_t Value() const { return value_; }
  void SetValue(std::int32_t value) { value_ = value; }
  bool IsUnlocked() const { return value_ == 0; }
  bool IsLocked() const { return value_ != 0; }

  void Raise();
  void Release();

  System::Event<> Locked;
  System::Event<> Unlocked;

 private:
  std::int32_t value_ = 0;
};

}  // namespace Velmarin
