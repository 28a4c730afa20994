#pragma once
// The engine behind the static locator `Core`: loads the configuration, creates the
// remote-configuration handler, discovers the services, orders them by their declarations,
// creates them, starts them one after another and stops them in reverse order.
//
// `Core` uses the one instantiation the library provides:
//   CoreInitializer<ICoreService, TypeConfigurableCoreServiceInitializer<ICoreService>, ServiceTypeKeyAttribute>
// (services are the implementers of ICoreService, slots are the contracts marked with
// ServiceTypeKeyAttribute).
//
// Start (`Initialize(callback)`):
// 1. The configuration (`InitializeLocalConfig`) and the handler named by the node
//    "servicesFacade" (created only when the type implements IRemoteConfigHandler). An
//    awaitable handler with `waitForRemoteConfig` set delays the rest until it reports, or
//    until `waitForRemoteConfigTimeout` seconds of the engine's real time have passed (then
//    with the warning "Remote config handler '{0}' did not report within {1} s. Services are
//    initialized without waiting for it."); a report after that is ignored.
// 2. Discovery: every class implementing ICoreService in the type registry's order; slots
//    resolved from the configuration; services started directly first, then slot services;
//    each bound to the locator property of its identifying type.
// 3. Order: a depth-first sort over the dependency lists (RequiredServicesAttribute and
//    InitializeAfterServicesAttribute, the legacy forms, or, for a service declaring neither,
//    every slot); ties keep discovery order. Each required type must be matched by exactly
//    one service (a service matching it through both declarations counts once).
// 4. Creation of every instance in that order, then the sequential start: each service is
//    awaited before the next; one that reports at once lets the next start inside the same
//    call, so a start of services that all report at once completes before `Initialize`
//    returns.
// 5. Outcome: "'Core' initialization finished with success." (or "failure"), then the
//    callback with the result.
//
// Failed starts leave nothing behind. A refused required-service check or a dependency
// cycle logs its error, creates nothing and reports false. A service whose failed start
// fails the core (its identifying contract, else its class, carries
// ServiceInitializationConfigurationAttribute with the flag set, and its full type name is
// not in `ignoredInitializationFailureTypes`), and any exception of a start ("Exception
// while initializing services:\n{0}"), end the start: the services started so far are
// stopped from the last to the first, the handler is stopped, instances and locator
// properties are cleared, then the outcome is reported as failure. A later start begins
// from scratch.
//
// Stop (`Deinitialize(clearServiceInstances, callback)`): the services from the last to the
// first, each awaited ("Deinitialize service of type '{0}'"; an exception of a stop is
// logged and the next one goes on), then the handler, then instances, the configuration's
// node cache and the service list are released. A stop of a core that is not started (or
// already stopping) warns and calls the callback at once.
//
// Main thread only; no locks. `GetService` reads the current list, which is replaced,
// never edited, once sorted.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Data/PropertyTree.h"
#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceTypeKeyAttribute.h"
#include "Core/Modules/ServicesFacade/Config/Config.h"
#include "Core/Modules/ServicesFacadeCore/Config/ServicesFacadeConfigNode.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/CoreProperty.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/CoreServiceInitializer.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/IRemoteConfigHandler.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/TypeConfigurableCoreServiceInitializer.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Initialization {

template <class TCoreServiceInterface, class TTypeConfigurableCoreServiceInitializer, class TTypeConfigurationAttribute>
class CoreInitializer {
 public:
  using ServiceInitializer = CoreServiceInitializer<TCoreServiceInterface>;
  using ServiceInitializerPtr = std::shared_ptr<ServiceInitializer>;
  using ServiceInitializerList = std::vector<ServiceInitializerPtr>;
  using InitializeCallback = std::function<void(bool)>;
  using DeinitializeCallback = std::function<void()>;

  // The properties the initializer writes: static, public and non-public, with a setter.
  static constexpr std::int32_t PropertiesBindingFlags = 56;

  // `coreClassType` is the locator class; `coreProperties` its writable static properties
  // (kept for the initializer's lifetime).
  CoreInitializer(const System::Type* coreClassType, std::span<const CoreProperty> coreProperties);
  ~CoreInitializer();
  CoreInitializer(const CoreInitializer&) = delete;
  CoreInitializer& operator=(const CoreInitializer&) = delete;

  bool IsInitialized() const { return isInitialized_; }
  bool IsInitializing() const { return isInitializing_; }
  bool IsDeinitializing() const { return isDeinitializing_; }
  // Whether a start waits for the remote-configuration handler right now.
  bool IsWaitingForRemoteConfig() const { return remoteConfigWait_ != nullptr; }

  const ::Velmarin::Config::ConfigPtr& Config() const { return config_; }
  const std::shared_ptr<IRemoteConfigHandler>& RemoteConfigHandler() const { return remoteConfigHandler_; }

  // Loads the configuration unless one is held and writes it to the locator property of
  // type Config (an ArgumentException when the locator has none).
  void InitializeLocalConfig();
  // The node "servicesFacade", read once per start (none without a configuration).
  std::shared_ptr<::Velmarin::Config::ServicesFacadeConfigNode> ServicesFacadeConfigNode();

  void Initialize(InitializeCallback callback);
  void Deinitialize(DeinitializeCallback callback) { Deinitialize(true, std::move(callback)); }
  void Deinitialize(bool clearServiceInstances, DeinitializeCallback callback);

  // The instance of the first service, in start order, whose class is T or derives from
  // or implements T; null when there is none or no start is under way or done.
  template <class T>
  std::shared_ptr<T> GetService() const {
    const std::shared_ptr<const ServiceInitializerList> list = coreServiceInitializers_;
    if (!list) return nullptr;
    for (const ServiceInitializerPtr& initializer : *list) {
      if (!initializer->ServiceInstance) continue;
      if (auto typed = std::dynamic_pointer_cast<T>(initializer->ServiceInstance)) return typed;
    }
    return nullptr;
  }
  // The services of the current start in start order; null when stopped.
  std::shared_ptr<const ServiceInitializerList> ServiceInitializers() const { return coreServiceInitializers_; }

 private:
  using Generation = std::uint64_t;
  struct RemoteConfigWait {
    bool continued = false;
  };

  const CoreProperty* FindProperty(const System::Type& declaredType) const;
  bool StillStarting(Generation start) const { return start == startGeneration_ && isInitializing_; }

  // Start.
  bool StartRemoteConfigHandler(Generation start);
  void WaitForRemoteConfig(Generation start, float timeoutSeconds);
  void ContinueAfterRemoteConfig(Generation start, const std::shared_ptr<RemoteConfigWait>& wait, bool timedOut);
  void StartServices(Generation start);
  // Discovery, binding, order and creation; false when the start was refused (reported).
  bool DiscoverServices();
  std::vector<ServiceInitializerPtr> DependenciesOf(const ServiceInitializer& service,
                                                    const ServiceInitializerList& candidates,
                                                    const std::vector<ServiceDependency>& slotTypes, bool& checkFailed) const;
  void InitializeSequential(Generation start);
  void OnServiceReported(Generation start, std::size_t index, bool result);
  // True to go on with the next service; false when the start ended.
  bool HandleReport(bool result);
  void TrackConfigHashMismatch();

  // Ends a start that cannot go on: stops what was started, releases everything, reports.
  void FailStart(bool logOutcome);
  void OnInitializationFinished(bool result);

  // Stop.
  void StopServices(std::vector<ServiceInitializerPtr> services, std::function<void()> done);
  void StopNextService();
  void OnServiceStopped(Generation stop);
  void DeinitializeRemoteConfigHandler(std::function<void()> done);
  void ReleaseServices(bool clearServiceInstances);
  void FinishDeinitialization(bool clearServiceInstances);

  const System::Type* coreClassType_;
  std::span<const CoreProperty> coreProperties_;
  const CoreProperty* remoteConfigHandlerPropertyInfo_ = nullptr;

  std::shared_ptr<IRemoteConfigHandler> remoteConfigHandler_;
  std::shared_ptr<const ServiceInitializerList> coreServiceInitializers_;
  InitializeCallback initializationCallback_;
  DeinitializeCallback deinitializationCallback_;
  std::size_t currentlyInitializedServiceIndex_ = 0;
  std::shared_ptr<::Velmarin::Config::ServicesFacadeConfigNode> servicesFacadeConfigNode_;
  ::Velmarin::Config::ConfigPtr config_;
  // The failure of loading the configuration, thrown again by every later start.
  std::exception_ptr configFailure_;
  bool isInitialized_ = false;
  bool isInitializing_ = false;
  bool isDeinitializing_ = false;

  // The running start: its number, whether its start loop is on the stack, the service it
  // waits for and the report it got.
  Generation startGeneration_ = 0;
  bool sequenceRunning_ = false;
  std::optional<std::size_t> awaitedService_;
  std::optional<bool> report_;
  std::shared_ptr<RemoteConfigWait> remoteConfigWait_;
  System::Threading::CancellationTokenSource remoteConfigTimeout_;

  // The running stop (also the stop of a failed start).
  Generation stopGeneration_ = 0;
  std::vector<ServiceInitializerPtr> stopQueue_;
  std::size_t stopIndex_ = 0;
  std::function<void()> stopDone_;
  bool stopRunning_ = false;
  bool stopAwaited_ = false;
  bool stopReported_ = false;

  // Read by callbacks that may outlive the initializer.
  std::shared_ptr<CoreInitializer*> self_;
};

}  // namespace Velmarin::Initialization
