/*
 * Carries one service through creation, start, stop and release. CreateServiceInstance makes the
 * object and, when it is asynchronous, subscribes to its three events. InitializeService and
 * DeinitializeService then either call it and answer at once, or park the completion until one of
 * those events arrives. Event reports pass through OnMainThread before they touch the started flag
 * or a parked completion. ClearServiceInstance undoes the creation and drops parked completions
 * uncalled. The instance has to be created before a start, since a start without one reports
 * failure.
 */
#include "Core/Modules/ServicesFacadeCore/Initialization/CoreServiceInitializer.h"

#include <utility>

#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterModulesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredModulesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::Initialization {

using Utility::ReflectionUtility;
using Utility::ThreadUtility;

namespace {

// Keeps the order and count of the names: one that does not resolve still gets an entry, with its
// name and a null type.
std::vector<ServiceDependency> Resolve(const std::vector<std::string>& names) {
  std::vector<ServiceDependency> dependencies;
  dependencies.reserve(names.size());
  for (const std::string& name : names) {
    dependencies.push_back({name, ReflectionUtility::GetTypeIncludingFormerNames(name)});
  }
  return dependencies;
}

}  // namespace

template <class T>
CoreServiceInitializer<T>::~CoreServiceInitializer() {
  // The event handlers capture a raw this, and the service can outlive this object through other
  // shared references, so they have to be removed here.
  Unsubscribe();
}

template <class T>
std::string CoreServiceInitializer<T>::ToString() const {
  const System::Type* type = ServiceType();
  return (type ? type->FullName() : std::string()) + " - " + InitializerTypeName();
}

template <class T>
const ServiceInitializationConfigurationAttribute* CoreServiceInitializer<T>::ServiceInitializationConfiguration() const {
  // The first attribute found is used whole, with no merging: if the contract carries one, the
  // class's own is not looked at.
  if (const System::Type* identifying = ServiceIdentifyingType()) {
    if (const auto* attribute = identifying->template GetAttribute<ServiceInitializationConfigurationAttribute>()) return attribute;
  }
  if (const System::Type* type = ServiceType()) {
    return type->template GetAttribute<ServiceInitializationConfigurationAttribute>();
  }
  return nullptr;
}

template <class T>
bool CoreServiceInitializer<T>::FailCoreInitializationOnServiceInitializationFail() const {
  const auto* configuration = ServiceInitializationConfiguration();
  return configuration && configuration->FailCoreInitializationOnServiceInitializationFail;
}

template <class T>
void CoreServiceInitializer<T>::ReadDependencyDeclarations(const System::Type& serviceType) {
  // The presence of the attribute decides, not its content: an empty RequiredServicesAttribute
  // beside a legacy one naming two modules gives an empty list, not two entries. The second pair
  // below is chosen independently of this one.
  if (const auto* required = serviceType.GetAttribute<RequiredServicesAttribute>()) {
    RequiredServices = Resolve(required->RequiredServicesTypeNames());
  } else if (const auto* legacy = serviceType.GetAttribute<RequiredModulesAttribute>()) {
    RequiredServices = Resolve(legacy->RequiredModulesTypeNames());
  } else {
    RequiredServices.reset();
  }
  if (const auto* after = serviceType.GetAttribute<InitializeAfterServicesAttribute>()) {
    InitializeAfterServices = Resolve(after->ServicesTypeNames());
  } else if (const auto* legacy = serviceType.GetAttribute<InitializeAfterModulesAttribute>()) {
    InitializeAfterServices = Resolve(legacy->ModulesTypeNames());
  } else {
    InitializeAfterServices.reset();
  }
}

template <class T>
void CoreServiceInitializer<T>::CreateServiceInstance() {
  if (ServiceInstance) return;
  const System::Type* type = ServiceType();
  const System::Type* identifying = ServiceIdentifyingType();
  if (!type || !identifying) return;
  if (!identifying->IsAssignableFrom(*type)) {
    Exceptions::Throw(System::InvalidOperationException(System::Format(
        "'{0}' is not an implementation of '{1}'. Invalid 'Services Facade Config'.", type->FullName(), identifying->FullName())));
    return;
  }
  const System::Instance created = ReflectionUtility::CreateInstanceOf(*identifying, type);
  // The check above covers only the identifying contract; the object must also convert to T, which
  // may be a different type.
  std::shared_ptr<T> instance = created.template As<T>();
  if (!instance) {
    Exceptions::Throw(System::InvalidOperationException(System::Format(
        "'{0}' is not an implementation of '{1}'. Invalid 'Services Facade Config'.", type->FullName(),
        System::Type::Of<T>().FullName())));
    return;
  }
  ServiceInstance = std::move(instance);
  if (auto async = std::dynamic_pointer_cast<IAsyncCoreService>(ServiceInstance)) {
    AsyncService = std::move(async);
    succeededToken_ = AsyncService->InitializationSucceeded.Add([this] { OnMainThread(&CoreServiceInitializer::OnAsyncInitializationSucceeded); });
    failedToken_ = AsyncService->InitializationFailed.Add([this] { OnMainThread(&CoreServiceInitializer::OnAsyncInitializationFailed); });
    deinitializedToken_ = AsyncService->Deinitialized.Add([this] { OnMainThread(&CoreServiceInitializer::OnAsyncDeinitialized); });
  }
  if (CorePropertyInfo) CorePropertyInfo->SetValue(ServiceInstance);
}

template <class T>
void CoreServiceInitializer<T>::ClearServiceInstance() {
  // Has to run before AsyncService is reset: Unsubscribe returns early without a service, and the
  // handlers would stay attached.
  Unsubscribe();
  ForgetCompletions();
  AsyncService.reset();
  ServiceInstance.reset();
  IsServiceInitialized = false;
  if (CorePropertyInfo) CorePropertyInfo->Clear();
}

template <class T>
void CoreServiceInitializer<T>::InitializeService(InitializeCallback completion) {
  if (IsServiceInitialized) {
    completion(true);
    return;
  }
  const System::Type* identifying = ServiceIdentifyingType();
  const std::string name = identifying ? std::string(identifying->Name()) : std::string();
  if (AsyncService) {
    // Stored before the call because the service may raise its event inside Initialize; stored
    // afterwards, the completion would miss that report.
    initializeCallback = std::move(completion);
    Log::Info("Will initialize service asynchronously: " + name);
    static_cast<ICoreServiceBase&>(*AsyncService).Initialize();
    return;
  }
  if (ServiceInstance) {
    Log::InfoFormat("Will initialize service synchronously: {0}", name);
    static_cast<ICoreServiceBase&>(*ServiceInstance).Initialize();
    // A normal return is not taken as success: if IsInitialized() is still false here, the
    // completion receives false.
    IsServiceInitialized = ServiceInstance->IsInitialized();
    completion(IsServiceInitialized);
    return;
  }
  completion(false);
}

template <class T>
void CoreServiceInitializer<T>::DeinitializeService(DeinitializeCallback completion) {
  if (AsyncService) {
    deinitializeCallback = std::move(completion);
    static_cast<ICoreServiceBase&>(*AsyncService).Deinitialize();
    return;
  }
  if (ServiceInstance) {
    static_cast<ICoreServiceBase&>(*ServiceInstance).Deinitialize();
    IsServiceInitialized = ServiceInstance->IsInitialized();
  }
  // Also reached with no instance at all, so a stop with nothing to stop still answers.
  completion();
}

template <class T>
void CoreServiceInitializer<T>::ForgetCompletions() {
  initializeCallback = nullptr;
  deinitializeCallback = nullptr;
}

template <class T>
void CoreServiceInitializer<T>::OnAsyncInitializationSucceeded() {
  IsServiceInitialized = true;
  // The member is emptied before the call, so a repeated event finds nothing to call, and a
  // completion that begins another start can store its own without losing it.
  if (auto callback = std::exchange(initializeCallback, nullptr)) callback(true);
}

template <class T>
void CoreServiceInitializer<T>::OnAsyncInitializationFailed() {
  IsServiceInitialized = false;
  if (auto callback = std::exchange(initializeCallback, nullptr)) callback(false);
}

template <class T>
void CoreServiceInitializer<T>::OnAsyncDeinitialized() {
  IsServiceInitialized = false;
  if (auto callback = std::exchange(deinitializeCallback, nullptr)) callback();
}

template <class T>
void CoreServiceInitializer<T>::OnMainThread(void (CoreServiceInitializer::*report)()) {
  // A main thread id of 0 is handled like being on the main thread: the report runs at once on the
  // calling thread.
  if (ThreadUtility::MainThreadId() == 0 || ThreadUtility::IsMainThread()) {
    (this->*report)();
    return;
  }
  // A report from another thread: the initializer may be gone by the next pump.
  ThreadUtility::AddAwaitingCallback([weak = this->weak_from_this(), report] {
    // The lock keeps the initializer alive while the report runs. It succeeds only for an
    // initializer owned by a shared_ptr; otherwise the weak pointer is empty and the report is
    // dropped.
    if (auto self = weak.lock()) ((*self).*report)();
  });
}

template <class T>
void CoreServiceInitializer<T>::Unsubscribe() {
  if (!AsyncService) return;
  AsyncService->InitializationSucceeded.Remove(std::exchange(succeededToken_, 0));
  AsyncService->InitializationFailed.Remove(std::exchange(failedToken_, 0));
  AsyncService->Deinitialized.Remove(std::exchange(deinitializedToken_, 0));
}

// The member bodies live in this source file, so another T needs its own instantiation line here
// to link.
template class CoreServiceInitializer<ICoreService>;

}  // namespace Velmarin::Initialization
