#pragma once
// One service of a core start, as the core initializer handles it: which class to create,
// by which contract it is identified (bound to `Core` and matched as a dependency), its
// dependency declarations, its instance and whether it is started.
//
// Two kinds exist: `TypeCoreServiceInitializer` for a class started directly and
// `TypeConfigurableCoreServiceInitializer` for a configurable slot, whose class is named by
// the configuration. Both are used for T = ICoreService (the instantiations the library
// provides).
//
// Starting and stopping. `InitializeService(completion)` starts the instance and reports
// through `completion` exactly once: a synchronous service (or an asynchronous one that
// reports at once) before the call returns, an asynchronous one when it raises
// `InitializationSucceeded` or `InitializationFailed`. `DeinitializeService(completion)`
// likewise, an asynchronous service on `Deinitialized`. Reports that arrive on another
// thread than the recorded main thread are brought to the main thread (the dispatcher's
// next pump). Exceptions of the service's own start or stop reach the caller.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/Services/IAsyncCoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceInitializationConfigurationAttribute.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/CoreProperty.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Type.h"

namespace Velmarin::Initialization {

// A type named by a dependency declaration: the declared name and the type it resolves to
// through the type registry (none when it does not resolve; such an entry matches nothing).
struct ServiceDependency {
  std::string name;
  const System::Type* type = nullptr;
};

template <class T>
class CoreServiceInitializer : public std::enable_shared_from_this<CoreServiceInitializer<T>> {
 public:
  using InitializeCallback = std::function<void(bool)>;
  using DeinitializeCallback = std::function<void()>;

  CoreServiceInitializer(const CoreServiceInitializer&) = delete;
  CoreServiceInitializer& operator=(const CoreServiceInitializer&) = delete;
  virtual ~CoreServiceInitializer();

  // The service type's full name, " - ", and the initializer's own type name.
  virtual std::string ToString() const;
  // The class to create; none when a slot could not be resolved.
  virtual const System::Type* ServiceType() const = 0;
  // The contract by which the service is bound and matched.
  virtual const System::Type* ServiceIdentifyingType() const = 0;
  // Prepares the initializer (a slot resolves its type here).
  virtual void Initialize() {}
  // Creates the instance once (nothing when one exists), subscribes to an asynchronous
  // service's events and writes the instance to the bound locator property. A created
  // object that is not of the identifying contract is an error through the diagnostics
  // switch; an object whose type is not of the contract is never constructed.
  virtual void CreateServiceInstance();
  // Forgets the instance (and its event subscriptions) and clears the bound property.
  virtual void ClearServiceInstance();

  bool CanCreateInstance() const { return ServiceType() != nullptr; }
  // The ServiceInitializationConfigurationAttribute of the identifying type, else of the
  // service type, else none.
  const ServiceInitializationConfigurationAttribute* ServiceInitializationConfiguration() const;
  bool FailCoreInitializationOnServiceInitializationFail() const;

  void InitializeService(InitializeCallback completion);
  void DeinitializeService(DeinitializeCallback completion);
  // Drops kept completions: a start or stop nobody waits for any longer reports nothing.
  void ForgetCompletions();

  // The initializer's type name as the runtime gives it ("TypeCoreServiceInitializer`1").
  virtual std::string InitializerTypeName() const = 0;

  std::shared_ptr<T> ServiceInstance;
  const CoreProperty* CorePropertyInfo = nullptr;
  // Absent when the class declares nothing; an empty list is a declaration of its own.
  std::optional<std::vector<ServiceDependency>> RequiredServices;
  std::optional<std::vector<ServiceDependency>> InitializeAfterServices;
  bool IsServiceInitialized = false;
  std::shared_ptr<IAsyncCoreService> AsyncService;

 protected:
  CoreServiceInitializer() = default;

  // Reads the dependency declarations of the class itself (not inherited): the successor
  // attributes, else the legacy ones, else none.
  void ReadDependencyDeclarations(const System::Type& serviceType);

  InitializeCallback initializeCallback;
  DeinitializeCallback deinitializeCallback;

 private:
  void OnAsyncInitializationSucceeded();
  void OnAsyncInitializationFailed();
  void OnAsyncDeinitialized();
  // Runs `report` now on the main thread, else at the dispatcher's next pump.
  void OnMainThread(void (CoreServiceInitializer::*report)());
  void Unsubscribe();

  System::EventToken succeededToken_ = 0;
  System::EventToken failedToken_ = 0;
  System::EventToken deinitializedToken_ = 0;
};

}  // namespace Velmarin::Initialization
