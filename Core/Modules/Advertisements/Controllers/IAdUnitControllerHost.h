#pragma once
// What the ad-unit controllers need of the advertisements layer around them: the unit's
// selector, the settings of the advertisements configuration node and the fullscreen
// announcements of the event bus. The advertisements service implements it.
//
//   auto host = AdUnitControllerHost::Current();          // null when there is none
//   if (host) host->RaiseFullscreenAdShownEvent();
//
// `Current()` is the host installed with `Install` (the service installs itself first thing in
// its start, before it creates the controllers, so the controllers find it while it is still
// starting; tests install their own), otherwise the running service found through the core
// locator. The installed host is held weakly: a destroyed host reads as none.

#include <memory>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ISelectorMarker.h"
#include "Platform/Runtime/Object.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Advertisements {

class IAdUnitControllerHost : public virtual System::Object {
 public:
  ~IAdUnitControllerHost() override = default;

  // A new selector for the unit whose result contract is `resultContract` (an
  // `ISelector<T>` for that T). May throw: a unit without configuration has no selector.
  virtual std::shared_ptr<ISelectorMarker> GetSelectorFor(const System::Type& resultContract) = 0;
  // The unit's `autoPrepare` setting (true when the unit has no entry).
  virtual bool AutoPrepareFor(const System::Type& resultContract) = 0;
  // `useDummyProvidersOnDevice` (default false).
  virtual bool UseDummyProvidersOnDevice() = 0;
  // `debugProviderStateChanges` (default false).
  virtual bool DebugProviderStateChanges() = 0;
  // `timeoutPrepareAfterMs` (default 10000).
  virtual int TimeoutPrepareAfterMs() = 0;
  // The announcements of a fullscreen ad on the event bus (FullscreenAdShownEvent and
  // FullscreenAdHiddenEvent), followed by the service's `FullscreenAdShown(true/false)`.
  virtual void RaiseFullscreenAdShownEvent() = 0;
  virtual void RaiseFullscreenAdHiddenEvent() = 0;
};

class AdUnitControllerHost {
 public:
  AdUnitControllerHost() = delete;

  // The defaults of the settings while no host is there.
  static constexpr int DefaultTimeoutPrepareAfterMs = 10000;

  // The installed host, else the running advertisements service of the core; null when
  // neither is there.
  static std::shared_ptr<IAdUnitControllerHost> Current();
  // Installs the host (an empty pointer removes it). Main thread.
  static void Install(std::weak_ptr<IAdUnitControllerHost> host);
  // The installed host only (no locator look-up).
  static std::shared_ptr<IAdUnitControllerHost> Installed();
};

}  // namespace Velmarin::Advertisements
