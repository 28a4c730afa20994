#pragma once
// The remote-configuration handler: made by the core for each start, before any service
// exists, from the type the node "servicesFacade" names (`remoteConfigHandlerTypeName`). It
// fetches a patch of the SDK configuration from a remote source and applies it to the live
// configuration (ConfigTools::ApplyPatch); the configuration nodes update themselves.
//
// What the core does with it, in order:
// 1. `Initialize(callback)` once. When `IsAwaitable()` and the node's `waitForRemoteConfig`
//    are both true, the callback continues the core's start (the services start when it is
//    called, or when the node's time limit has passed); otherwise the callback is empty
//    and the services start at once.
// 2. At a full stop, after the last service has stopped, `Deinitialize(callback)` once; the
//    stop finishes when the callback is called.
//
// What a handler owes the core: a callback it was given is called exactly once, on the main
// thread, after the patch was applied or the handler gave up (a failed fetch still calls
// back); `Deinitialize` always calls its callback.

#include <functional>

#include "Platform/Runtime/Object.h"

namespace Velmarin::Initialization {

class IRemoteConfigHandler : public virtual System::Object {
 public:
  using Callback = std::function<void()>;

  ~IRemoteConfigHandler() override = default;

  // Whether the core may delay its service start until the handler reports.
  virtual bool IsAwaitable() const = 0;
  // Starts the handler's work; `configDownloadedCallback` may be empty.
  virtual void Initialize(Callback configDownloadedCallback) = 0;
  // Stops the handler's work and calls `callback` (which may be empty) when done.
  virtual void Deinitialize(Callback callback) = 0;
};

}  // namespace Velmarin::Initialization
