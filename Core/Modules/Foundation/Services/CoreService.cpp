/*
 * Wraps the subclass's synchronous start and stop work in a state check and a flag update.
 */
#include "Core/Modules/Foundation/Services/CoreService.h"

#include "Core/Modules/Logger/Log.h"

namespace Velmarin {

void CoreService::InitializeService() {
  if (IsInitialized()) {
    Log::WarningFormat("Cannot initialize service of type '{0}'. It's already initialized.", GetType().FullName());
    return;
  }
  Initialize();
  isInitialized_ = true;
}

void CoreService::DeinitializeService() {
  if (!IsInitialized()) {
    Log::WarningFormat("Cannot deinitialize service of type '{0}'. It is not initialized.", GetType().FullName());
    return;
  }
  Deinitialize();
  // Skipped when Deinitialize() throws, so isInitialized_ stays true and a stop can be retried.
  isInitialized_ = false;
}

}  // namespace Velmarin
