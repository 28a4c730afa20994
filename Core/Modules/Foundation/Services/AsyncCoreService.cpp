/*
 * Runs the asynchronous start and stop: each hands the subclass a callback, and the state flag and
 * closing event wait until that callback runs.
 */
#include "Core/Modules/Foundation/Services/AsyncCoreService.h"

#include "Core/Modules/Logger/Log.h"

namespace Velmarin {

void AsyncCoreService::InitializeService() {
  if (IsInitialized()) {
    Log::WarningFormat("Cannot initialize service of type '{0}'. It's already initialized.", GetType().FullName());
    return;
  }
  WillInitialize.Invoke();
  // The lambda holds a bare this, so the service must outlive the pending report.
  Initialize([this](bool result) { OnInitializationFinished(result); });
}

void AsyncCoreService::DeinitializeService() {
  if (IsInitialized()) {
    WillDeinitialize.Invoke();
    Deinitialize([this] { OnDeinitialized(); });
    return;
  }
  Log::WarningFormat("Cannot deinitialize service of type '{0}'. It is not initialized.", GetType().FullName());
  OnDeinitialized();
}

void AsyncCoreService::OnInitializationFinished(bool result) {
  // Set before either event, so handlers already read the new state.
  isInitialized_ = result;
  if (result) {
    InitializationSucceeded.Invoke();
  } else {
    InitializationFailed.Invoke();
  }
}

void AsyncCoreService::OnDeinitialized() {
  isInitialized_ = false;
  Deinitialized.Invoke();
}

}  // namespace Velmarin
