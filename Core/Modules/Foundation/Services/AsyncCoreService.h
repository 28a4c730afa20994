#pragma once
// The base of services whose start and stop report later.
//
// A subclass implements the protected `Initialize(callback)` and `Deinitialize(callback)`
// and calls each callback exactly once, at once or later, from the main thread: the start
// callback with the result, the stop callback when the stop is done.
//
// Start: WillInitialize, the service's start work, then on its report IsInitialized takes
// the result and InitializationSucceeded or InitializationFailed is raised. A failed
// service can be started again; starting a started one only warns.
// Stop: for a started service WillDeinitialize, the service's stop work, then on its report
// IsInitialized turns false and Deinitialized is raised. Stopping a service that is not
// started warns and still raises Deinitialized (without WillDeinitialize and without the
// stop work), so that whoever waits for the stop always sees it complete.

#include <functional>

#include "Core/Modules/Foundation/Services/IAsyncCoreService.h"

namespace Velmarin {

class AsyncCoreService : public virtual IAsyncCoreService {
 public:
  using InitializeCallback = std::function<void(bool)>;
  using DeinitializeCallback = std::function<void()>;

  ~AsyncCoreService() override = default;

  bool IsInitialized() const override { return isInitialized_; }

 protected:
  AsyncCoreService() = default;

  // The service's own start work; report the result through `callback` exactly once.
  virtual void Initialize(InitializeCallback callback) = 0;
  // The service's own stop work; call `callback` exactly once when done.
  virtual void Deinitialize(DeinitializeCallback callback) = 0;

 private:
  void InitializeService() final;
  void DeinitializeService() final;

  void OnInitializationFinished(bool result);
  void OnDeinitialized();

  bool isInitialized_ = false;
};

}  // namespace Velmarin
