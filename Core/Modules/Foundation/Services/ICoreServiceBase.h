#pragma once
// The base contract of every service: started once by the core, stopped once in reverse
// start order, and asked whether it is started.
//
// Start and stop are the contract's public face; the base classes (`CoreService`,
// `AsyncCoreService`) implement them once, sealed, and hand the service's own work to the
// protected `Initialize`/`Deinitialize` overloads of their subclasses. Code outside the
// service calls them through the contract:
//   static_cast<ICoreServiceBase&>(service).Initialize();
// A class that implements the contract without those base classes overrides
// `InitializeService()` and `DeinitializeService()`.

#include "Platform/Runtime/Object.h"

namespace Velmarin {

class ICoreServiceBase : public virtual System::Object {
 public:
  ~ICoreServiceBase() override = default;

  // Whether the service is started. Services may override it with their own notion of
  // readiness.
  virtual bool IsInitialized() const = 0;

  // Starts the service once. Called by the core only.
  void Initialize() { InitializeService(); }
  // Stops a started service. Called by the core only, in reverse start order.
  void Deinitialize() { DeinitializeService(); }

 protected:
  // The implementation of the contract's start and stop.
  virtual void InitializeService() = 0;
  virtual void DeinitializeService() = 0;
};

}  // namespace Velmarin
