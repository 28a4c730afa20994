#pragma once
// A service whose start and stop finish later and are reported through events.
//
// The five life-cycle events take no arguments. Subscribing is lock-free (see
// System::Event); the service raises them on the main thread.

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin {

class IAsyncCoreService : public virtual ICoreService {
 public:
  ~IAsyncCoreService() override = default;

  // Raised when a start begins, before the service's own start work runs.
  System::Event<> WillInitialize;
  // Raised when the service reported a successful start.
  System::Event<> InitializationSucceeded;
  // Raised when the service reported a failed start.
  System::Event<> InitializationFailed;
  // Raised when a stop of a started service begins.
  System::Event<> WillDeinitialize;
  // Raised when a stop finished, also for a stop of a service that was not started.
  System::Event<> Deinitialized;
};

}  // namespace Velmarin
