#pragma once
// The base of services whose start and stop finish before the call returns.
//
// A subclass implements the protected `Initialize()` (its own start work) and
// `Deinitialize()` (its own stop work). The contract's start and stop wrap them: a start
// succeeds when `Initialize()` returns without throwing; an exception leaves the service
// not started and reaches the caller, so a later start runs `Initialize()` again.
// Starting a started service or stopping one that is not started only logs a warning.

#include "Core/Modules/Foundation/Services/ICoreService.h"

namespace Velmarin {

class CoreService : public virtual ICoreService {
 public:
  ~CoreService() override = default;

  bool IsInitialized() const override { return isInitialized_; }

 protected:
  CoreService() = default;

  // The service's own start work, on the calling (main) thread.
  virtual void Initialize() = 0;
  // The service's own stop work, on the calling (main) thread.
  virtual void Deinitialize() = 0;

 private:
  void InitializeService() final;
  void DeinitializeService() final;

  bool isInitialized_ = false;
};

}  // namespace Velmarin
