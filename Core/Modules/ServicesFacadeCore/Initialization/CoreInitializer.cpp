/*
 * Starts a core's services one after another in dependency order and stops them in reverse. A
 * start loads the configuration, runs the remote-configuration handler, finds and sorts the
 * services, creates all instances and then waits for each service's report before it goes on; a
 * failed start goes through the same stop chain as a normal stop. Reports may arrive inside the
 * call that asked for them or much later, so both sequences are loops that can be left and
 * resumed. Generation numbers and weak pointers to the initializer keep late reports from touching
 * a newer run or a destroyed object. There are no locks: the state belongs to one thread.
 */
#include "Core/Modules/ServicesFacadeCore/Initialization/CoreInitializer.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Core/Modules/Foundation/Utility/ExtensionMethods.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Config/ConfigTools.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/IPluginsService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Plugins/ITracking.h"
#include "Core/Modules/ServicesFacadeCore/Initialization/TypeCoreServiceInitializer.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Tasks/Delay.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Threading/Timers.h"

namespace Velmarin::Initialization {

using System::Threading::CancellationToken;
using System::Threading::CancellationTokenSource;
using System::Threading::TimeBase;
using System::Threading::Timers;
using Utility::ReflectionUtility;
using Utility::ThreadUtility;

namespace {

// The pointer must hold an exception, as rethrowing a null one is undefined. System exceptions are
// caught first so that their own text is used.
std::string ExceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const System::Exception& e) {
    return e.ToString();
  } catch (const std::exception& e) {
    return ::Engine::Debug::ExceptionText(e);
  } catch (...) {
    return "Unknown exception";
  }
}

// Runs `action` now on the main thread (or when no main thread is recorded), else at the
// dispatcher's next pump.
void OnMainThread(std::function<void()> action) {
  // On the main thread the action runs before this returns, so a caller must be ready for its
  // effects at once. From another thread it runs after the caller has gone on, which is why the
  // actions passed here hold weak pointers.
  if (ThreadUtility::MainThreadId() == 0 || ThreadUtility::IsMainThread()) {
    action();
    return;
  }
  ThreadUtility::AddAwaitingCallback(std::move(action));
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references would dangle once the delay suspends.
System::Threading::Tasks::Task<void> CallAfterRealtime(double seconds, CancellationToken token, std::function<void()> action) {
  co_await System::Threading::Tasks::Delay(std::chrono::duration<double>(seconds), token);
  action();
}

std::string FullNameOf(const System::Type* type) { return type ? type->FullName() : std::string(); }

// Whether the dependency type names the service: its class or its identifying contract, or,
// for an obsolete dependency type, a contract related to the identifying one by inheritance.
template <class Initializer>
bool Matches(const System::Type* dependency, const Initializer& service) {
  // A dependency known only by its name has no type here and matches nothing; when it is a
  // required one, it is later listed as missing under that name.
  if (!dependency) return false;
  if (service.ServiceType() == dependency || service.ServiceIdentifyingType() == dependency) return true;
  const System::Type* identifying = service.ServiceIdentifyingType();
  if (!identifying) return false;
  // Inheritance counts in both directions, but only for an obsolete dependency type. A current
  // type has to name the service exactly, so a common base contract does not pull in the services
  // derived from it.
  if (dependency->IsAssignableFrom(*identifying) || identifying->IsAssignableFrom(*dependency)) return dependency->IsObsolete();
  return false;
}

}  // namespace

// These two macros shorten the heads of the member definitions below and are undefined again after
// the last one.
#define VELMARIN_CORE_INITIALIZER_TEMPLATE                                                                     \
  template <class TCoreServiceInterface, class TTypeConfigurableCoreServiceInitializer, class TTypeConfigurationAttribute>
#define VELMARIN_CORE_INITIALIZER \
  CoreInitializer<TCoreServiceInterface, TTypeConfigurableCoreServiceInitializer, TTypeConfigurationAttribute>

// The property table is held as a span, so it must outlive the initializer. self_ is a shared cell
// holding this object's address; callbacks keep a weak pointer to it and do nothing once it is
// gone.
VELMARIN_CORE_INITIALIZER_TEMPLATE
VELMARIN_CORE_INITIALIZER::CoreInitializer(const System::Type* coreClassType, std::span<const CoreProperty> coreProperties)
    : coreClassType_(coreClassType), coreProperties_(coreProperties), self_(std::make_shared<CoreInitializer*>(this)) {
  if (!coreClassType_) throw System::ArgumentNullException("coreClassType");
  // Null when the core has no property of this type; the start then skips the remote-configuration
  // step altogether.
  remoteConfigHandlerPropertyInfo_ = FindProperty(System::Type::Of<IRemoteConfigHandler>());
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
VELMARIN_CORE_INITIALIZER::~CoreInitializer() {
  // Dropped before the cancel, so that a continuation set off by the cancel already finds the weak
  // pointers expired and does not enter an object being destroyed.
  self_.reset();
  remoteConfigTimeout_.Cancel();
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
const CoreProperty* VELMARIN_CORE_INITIALIZER::FindProperty(const System::Type& declaredType) const {
  // Compares the addresses of the type descriptors, so only a property declared with exactly this
  // type is found, not one of a base or derived type. The result points into the caller's table.
  for (const CoreProperty& property : coreProperties_) {
    if (&property.PropertyType() == &declaredType) return &property;
  }
  return nullptr;
}

// ---- Configuration

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::InitializeLocalConfig() {
  // Loaded once per run. ReleaseServices drops the pointer, which is what makes the next start
  // load the configuration again.
  if (config_) return;
  const CoreProperty* property = FindProperty(System::Type::Of<::Velmarin::Config::Config>());
  if (!property) {
    throw System::ArgumentException(System::Format(
        "Type '{0}' does not contain public static Config property and as such is not fit to be treated as 'Core' class.",
        coreClassType_->FullName()));
  }
  // A failed load is remembered and raised again on each later call without a new attempt. The
  // first use may try the load before the start does, and the start then reports that same
  // failure.
  if (configFailure_) std::rethrow_exception(configFailure_);
  try {
    config_ = ::Velmarin::Config::ConfigTools::LoadConfig();
  } catch (...) {
    configFailure_ = std::current_exception();
    throw;
  }
  property->SetValue(config_);
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
std::shared_ptr<::Velmarin::Config::ServicesFacadeConfigNode> VELMARIN_CORE_INITIALIZER::ServicesFacadeConfigNode() {
  // Null until the configuration is loaded. A found node is kept; a missing one is looked up again
  // at the next call, so callers have to handle null.
  if (!servicesFacadeConfigNode_ && config_) {
    servicesFacadeConfigNode_ =
        config_->template GetDeserializedPropertyTree<::Velmarin::Config::ServicesFacadeConfigNode>(::Velmarin::Config::ServicesFacadeConfigNode::ConfigKey);
  }
  return servicesFacadeConfigNode_;
}

// ---- Start

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::Initialize(InitializeCallback callback) {
  // Both refusals return without calling the callback, so a caller that waits for an outcome
  // should check the state first.
  if (isInitialized_) {
    Log::Warning("Core is already initialized. Cannot initialize it again until it's deinitialized.");
    return;
  }
  if (isInitializing_) {
    Log::Warning(
        "Core is in process of initialization. Cannot Initialize it again until current initialization process fails or "
        "until it's deinitialized.");
    return;
  }
  // Set before any step that can call foreign code, so that a start requested from inside this one
  // is refused.
  isInitializing_ = true;
  initializationCallback_ = std::move(callback);
  currentlyInitializedServiceIndex_ = 0;
  // Each start has its own number, which its callbacks carry along; StillStarting uses it to tell
  // this start's reports from those of an earlier one.
  const Generation start = ++startGeneration_;

  bool continueNow = true;
  try {
    InitializeLocalConfig();
    continueNow = StartRemoteConfigHandler(start);
  } catch (...) {
    Log::ErrorFormat("Exception while initializing services:\n{0}", ExceptionText(std::current_exception()));
    FailStart(true);
    return;
  }
  // The start is now waiting for the remote configuration; ContinueAfterRemoteConfig picks it up
  // from here.
  if (!continueNow) return;
  StartServices(start);
  TrackConfigHashMismatch();
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
bool VELMARIN_CORE_INITIALIZER::StartRemoteConfigHandler(Generation start) {
  // True tells the caller to start the services now; false means that the handler's report or the
  // time limit does so.
  if (!remoteConfigHandlerPropertyInfo_) return true;
  const std::shared_ptr<::Velmarin::Config::ServicesFacadeConfigNode> node = ServicesFacadeConfigNode();
  const std::string typeName =
      node ? node->remoteConfigHandlerTypeName : std::string(::Velmarin::Config::ServicesFacadeConfigNode::DefaultRemoteConfigHandlerTypeName);

  std::shared_ptr<IRemoteConfigHandler> handler;
  try {
    // Only a type that implements the contract is constructed.
    handler = ReflectionUtility::CreateInstanceOf<IRemoteConfigHandler>(typeName);
  } catch (...) {
    // A handler that cannot be made is not fatal: the error is logged and the services start
    // without one.
    Log::ErrorFormat("Cannot create the remote config handler '{0}':\n{1}", typeName, ExceptionText(std::current_exception()));
  }
  if (!handler) return true;
  // Stored and published before it is initialized, so that a start that fails from within the
  // handler's report can still find the handler and stop it.
  remoteConfigHandler_ = handler;
  remoteConfigHandlerPropertyInfo_->SetValue(handler);

  if (handler->IsAwaitable() && node && node->waitForRemoteConfig) {
    WaitForRemoteConfig(start, node->waitForRemoteConfigTimeout);
    // False also when the handler reported inside the call: the services were then started from
    // that report, and a true here would start them a second time.
    return false;
  }
  try {
    // Nobody waits for this handler, so it gets no callback, and its failure is logged without
    // holding up the services.
    handler->Initialize(nullptr);
  } catch (...) {
    Log::ErrorFormat("Exception while initializing the remote config handler '{0}':\n{1}", handler->GetType().FullName(),
                     ExceptionText(std::current_exception()));
  }
  return true;
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::WaitForRemoteConfig(Generation start, float timeoutSeconds) {
  // One object shared by the report and the time limit; whichever comes first marks it, and the
  // other then does nothing.
  auto wait = std::make_shared<RemoteConfigWait>();
  remoteConfigWait_ = wait;
  const std::weak_ptr<CoreInitializer*> alive = self_;
  // A local copy keeps the handler alive during its own Initialize: a report made inside that call
  // can fail the start, which drops the member pointer.
  const std::shared_ptr<IRemoteConfigHandler> handler = remoteConfigHandler_;

  // The timer is set up before the handler runs, so that an immediate report finds it and can
  // cancel it. With the default of 10 the limit is ten seconds; with 0 or a negative value no
  // timer is made.
  if (timeoutSeconds > 0.0f) {
    if (Timers::Get(TimeBase::Realtime)) {
      // A cancelled source stays cancelled, so each wait with a limit takes a new one.
      remoteConfigTimeout_ = CancellationTokenSource();
      CallAfterRealtime(timeoutSeconds, remoteConfigTimeout_.Token(), [alive, start, wait] {
        if (auto self = alive.lock()) (*self)->ContinueAfterRemoteConfig(start, wait, true);
      }).Forget();
    } else {
      Log::Warning("No real-time clock is installed: the start waits for the remote config handler without a time limit.");
    }
  }

  try {
    handler->Initialize([alive, start, wait] {
      OnMainThread([alive, start, wait] {
        if (auto self = alive.lock()) (*self)->ContinueAfterRemoteConfig(start, wait, false);
      });
    });
  } catch (...) {
    Log::ErrorFormat("Exception while initializing the remote config handler '{0}':\n{1}", handler->GetType().FullName(),
                     ExceptionText(std::current_exception()));
    // An exception is treated as a report: the services start on the configuration as it is. If
    // the handler had already reported before it threw, the shared mark makes this call do
    // nothing.
    ContinueAfterRemoteConfig(start, wait, false);
  }
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::ContinueAfterRemoteConfig(Generation start, const std::shared_ptr<RemoteConfigWait>& wait,
                                                          bool timedOut) {
  if (wait->continued) return;
  wait->continued = true;
  // Cleared only if it is still this wait, because a newer start may have stored its own there.
  if (remoteConfigWait_ == wait) remoteConfigWait_.reset();
  if (!timedOut) remoteConfigTimeout_.Cancel();
  if (!StillStarting(start)) return;
  if (timedOut) {
    const std::shared_ptr<::Velmarin::Config::ServicesFacadeConfigNode> node = ServicesFacadeConfigNode();
    Log::WarningFormat("Remote config handler '{0}' did not report within {1} s. Services are initialized without waiting for it.",
                       remoteConfigHandler_ ? remoteConfigHandler_->GetType().FullName() : std::string(),
                       node ? node->waitForRemoteConfigTimeout : 0.0f);
  }
  StartServices(start);
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::StartServices(Generation start) {
  bool discovered = false;
  try {
    discovered = DiscoverServices();
  } catch (...) {
    Log::ErrorFormat("Exception while initializing services:\n{0}", ExceptionText(std::current_exception()));
    FailStart(true);
    return;
  }
  // False means that DiscoverServices has already ended the start itself, so failing it again here
  // would run the stop chain twice.
  if (discovered) InitializeSequential(start);
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
bool VELMARIN_CORE_INITIALIZER::DiscoverServices() {
  const PropertyTreePtr tree = config_;
  // Done before any service instance is created. Without a configuration the diagnostics are given
  // null.
  Exceptions::Initialize(tree ? tree->GetPropertyTree("diagnostics") : nullptr);

  const std::vector<const System::Type*> candidates =
      ReflectionUtility::GetInheritingTypes(System::Type::Of<TCoreServiceInterface>(), true, true).ToVector();

  // Slots, in registry order.
  std::vector<std::shared_ptr<TTypeConfigurableCoreServiceInitializer>> slots;
  for (const System::Type* type : candidates) {
    // Only types that carry the configuration attribute are slots; the others are looked at again
    // below as services started directly.
    if (!type->template IsDefined<TTypeConfigurationAttribute>()) continue;
    std::shared_ptr<TTypeConfigurableCoreServiceInitializer> slot;
    try {
      slot = std::make_shared<TTypeConfigurableCoreServiceInitializer>(type, tree);
    } catch (const System::ArgumentException&) {
      // A type that cannot serve as a slot is left out, and the search goes on with the next one.
      continue;
    }
    slot->Initialize();
    slots.push_back(std::move(slot));
  }

  // Services started directly, then the resolved slots.
  ServiceInitializerList services;
  for (const System::Type* type : candidates) {
    if (type->IsAbstract()) continue;
    // A class that implements a slot's contract is started through that slot or not at all.
    // Otherwise an implementation that the configuration did not choose would run beside the
    // chosen one.
    const bool implementsSlot = std::any_of(slots.begin(), slots.end(), [type](const auto& slot) {
      return slot->ServiceIdentifyingType()->IsAssignableFrom(*type);
    });
    if (implementsSlot) continue;
    auto service = std::make_shared<TypeCoreServiceInitializer<TCoreServiceInterface>>(*type);
    service->Initialize();
    services.push_back(std::move(service));
  }
  std::vector<ServiceDependency> slotTypes;
  slotTypes.reserve(slots.size());
  for (const auto& slot : slots) {
    // An unresolved slot adds no service, yet its contract still goes into the list of slot types,
    // which DependenciesOf uses for services without declarations of their own.
    if (slot->CanCreateInstance()) services.push_back(slot);
    slotTypes.push_back({slot->ServiceIdentifyingType()->FullName(), slot->ServiceIdentifyingType()});
  }

  for (const ServiceInitializerPtr& service : services) {
    // Stays null for a service whose contract has no property in the core; such a service is still
    // sorted, created and started like the others.
    service->CorePropertyInfo = FindProperty(*service->ServiceIdentifyingType());
  }

  // Collected over the sort instead of ending it at the first bad service, so that one start can
  // log the unmet requirements of several services.
  bool refused = false;
  ServiceInitializerList sorted;
  try {
    sorted = ExtensionMethods::TopologicalSort(
        services,
        [&](const ServiceInitializerPtr& service) {
          bool checkFailed = false;
          auto dependencies = DependenciesOf(*service, services, slotTypes, checkFailed);
          refused = refused || checkFailed;
          return dependencies;
        },
        true, [](const ServiceInitializerPtr& service) { return service->ToString(); });
  } catch (const System::InvalidOperationException& cycle) {
    Log::ErrorFormat(
        "Core initialization failed. Cyclic dependency between services found. Details can be found in inner exception:\n'{0}'",
        cycle.Message());
    // The cause is already logged, so the closing log line is left out. The service list has not
    // been published yet, so there is nothing to stop.
    FailStart(false);
    return false;
  }
  if (refused) {
    FailStart(false);
    return false;
  }

  // Published as an unchangeable shared list: a loop that holds its own copy can finish its step
  // even after the member has been dropped.
  coreServiceInitializers_ = std::make_shared<const ServiceInitializerList>(std::move(sorted));
  // All instances exist before the first one is started, so a service can already look up another
  // whose turn comes later. If a creation throws, StartServices ends the start, and the instances
  // made so far are released.
  for (const ServiceInitializerPtr& service : *coreServiceInitializers_) service->CreateServiceInstance();
  return true;
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
std::vector<typename VELMARIN_CORE_INITIALIZER::ServiceInitializerPtr> VELMARIN_CORE_INITIALIZER::DependenciesOf(
    const ServiceInitializer& service, const ServiceInitializerList& candidates, const std::vector<ServiceDependency>& slotTypes,
    bool& checkFailed) const {
  // Three cases. With only the after-list, the result is what that list matches. With a required
  // list, its matches are added and then checked. With neither, the slot types serve as the
  // targets, so the service comes after the services in the slots.
  const auto& required = service.RequiredServices;
  const auto& after = service.InitializeAfterServices;
  std::vector<ServiceInitializerPtr> dependencies;

  // This list sets the order and nothing more: a type in it that no candidate matches adds no
  // entry and is not an error.
  if (after) {
    for (const ServiceInitializerPtr& candidate : candidates) {
      for (const ServiceDependency& dependency : *after) {
        if (Matches(dependency.type, *candidate)) dependencies.push_back(candidate);
      }
    }
    if (!required) return dependencies;
  }
  const std::vector<ServiceDependency>& targets = required ? *required : slotTypes;
  for (const ServiceInitializerPtr& candidate : candidates) {
    for (const ServiceDependency& dependency : targets) {
      if (Matches(dependency.type, *candidate)) dependencies.push_back(candidate);
    }
  }
  if (!required) return dependencies;

  // Exactly one service per required type. A service that appears twice in the list (named
  // by both declarations) is still one service.
  std::vector<const ServiceDependency*> missing;
  std::vector<std::pair<const ServiceDependency*, std::vector<ServiceInitializerPtr>>> redundant;
  // For two required types of which the first matches no entry and the second matches two
  // different services, missing and redundant get one element each, and the service is refused for
  // both reasons.
  for (const ServiceDependency& dependency : *required) {
    std::vector<ServiceInitializerPtr> matching;
    for (const ServiceInitializerPtr& entry : dependencies) {
      // Matches are compared by pointer, so one service listed twice counts once and is not taken
      // for a redundant implementation.
      if (Matches(dependency.type, *entry) && std::find(matching.begin(), matching.end(), entry) == matching.end()) {
        matching.push_back(entry);
      }
    }
    if (matching.empty()) {
      missing.push_back(&dependency);
    } else if (matching.size() > 1) {
      redundant.emplace_back(&dependency, std::move(matching));
    }
  }
  if (missing.empty() && redundant.empty()) return dependencies;

  // Reported through the flag and not by an exception, so that the sort can go on to the remaining
  // services.
  checkFailed = true;
  Log::Error([&] {
    auto nameOf = [](const ServiceDependency& dependency) {
      return dependency.type ? dependency.type->FullName() : dependency.name;
    };
    std::string message =
        "Cannot Initialize Core. Services required by '" + FullNameOf(service.ServiceType()) + "' are not set up correctly.";
    if (!missing.empty()) {
      message += "\nMissing required services: ";
      for (std::size_t i = 0; i < missing.size(); ++i) {
        if (i > 0) message += ", ";
        message += "'" + nameOf(*missing[i]) + "'";
      }
      message += ".";
    }
    if (!redundant.empty()) {
      message += "\nRedundant implementations found of required service types:";
      for (const auto& [dependency, matching] : redundant) {
        message += "\n'" + nameOf(*dependency) + "': ";
        for (const ServiceInitializerPtr& entry : matching) message += "'" + FullNameOf(entry->ServiceType()) + "', ";
      }
    }
    message += "\nCheck Service Facade Config Node, install missing services or remove redundant implementations of services.";
    return message;
  });
  return dependencies;
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::InitializeSequential(Generation start) {
  // Only one loop may be on the stack; a nested call would start the same service again.
  if (sequenceRunning_) return;
  sequenceRunning_ = true;
  const std::weak_ptr<CoreInitializer*> alive = self_;
  for (;;) {
    if (!StillStarting(start)) {
      sequenceRunning_ = false;
      return;
    }
    // The local copy keeps the list and its services alive if a report ends the start and releases
    // the member during this round.
    const std::shared_ptr<const ServiceInitializerList> list = coreServiceInitializers_;
    // An empty list gets here in the first round and counts as success. The running flag is
    // cleared first, because the outcome callback may itself stop or start the core.
    if (currentlyInitializedServiceIndex_ >= list->size()) {
      sequenceRunning_ = false;
      OnInitializationFinished(true);
      return;
    }
    const std::size_t index = currentlyInitializedServiceIndex_;
    const ServiceInitializerPtr service = (*list)[index];
    // Set before the call, because the service may report from inside it and OnServiceReported
    // accepts only the index awaited here.
    awaitedService_ = index;
    report_.reset();
    try {
      // With three services that report at once, each report is stored in report_ and the loop
      // goes round for indexes 0, 1 and 2, then finishes at index 3. Since the report does not
      // start the next service itself, the stack does not grow with the number of services.
      service->InitializeService([alive, start, index](bool result) {
        if (auto self = alive.lock()) (*self)->OnServiceReported(start, index, result);
      });
    } catch (...) {
      // A throwing service fails the whole start, whatever the ignored failure types say; those
      // apply to services that report false.
      sequenceRunning_ = false;
      Log::ErrorFormat("Exception while initializing services:\n{0}", ExceptionText(std::current_exception()));
      Log::ErrorFormat("Core initialization failed. Service that failed to initialize is '{0}'", FullNameOf(service->ServiceType()));
      FailStart(true);
      return;
    }
    if (!StillStarting(start) || !report_) {
      // Ended meanwhile, or an asynchronous service that reports later: its report goes on.
      sequenceRunning_ = false;
      return;
    }
    // Taken out of the member, so that the next round cannot mistake it for its own report.
    const bool result = *std::exchange(report_, std::nullopt);
    if (!HandleReport(result)) {
      sequenceRunning_ = false;
      FailStart(true);
      return;
    }
  }
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::OnServiceReported(Generation start, std::size_t index, bool result) {
  // The awaited index is emptied by the first report, and an empty one equals no index. A second
  // report, one for another service or one from an earlier start therefore has no effect.
  if (!StillStarting(start) || awaitedService_ != index) return;
  awaitedService_.reset();
  // The loop is still on the stack and reads the stored result when the service's call returns.
  // Otherwise the loop has already left, and the sequence is resumed below.
  if (sequenceRunning_) {
    report_ = result;
    return;
  }
  if (HandleReport(result)) {
    InitializeSequential(start);
  } else {
    FailStart(true);
  }
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
bool VELMARIN_CORE_INITIALIZER::HandleReport(bool result) {
  const ServiceInitializerPtr& service = (*coreServiceInitializers_)[currentlyInitializedServiceIndex_];
  const std::string typeName = FullNameOf(service->ServiceType());
  Log::InfoFormat("Initialize service of type '{0}'", typeName);
  // A failure is passed over if the service itself says that it does not fail the core, or if the
  // node lists its class. The list is compared with the exact full type name.
  bool tolerated = result || !service->FailCoreInitializationOnServiceInitializationFail();
  if (!tolerated) {
    if (const auto node = ServicesFacadeConfigNode()) {
      const auto& ignored = node->ignoredInitializationFailureTypes;
      tolerated = std::find(ignored.begin(), ignored.end(), typeName) != ignored.end();
    }
  }
  if (tolerated) {
    // The index moves on only here, so a failure that is not tolerated leaves it at the service
    // that caused it.
    ++currentlyInitializedServiceIndex_;
    return true;
  }
  Log::ErrorFormat("Core initialization failed. Service that failed to initialize is '{0}'", typeName);
  return false;
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::TrackConfigHashMismatch() {
  const CoreProperty* property = FindProperty(System::Type::Of<Plugins::IPluginsService>());
  if (!property) return;
  const auto plugins = std::dynamic_pointer_cast<Plugins::IPluginsService>(property->GetValue());
  // The event is sent only when a plugins service is bound and the configuration file has changed;
  // the service may also have no tracking to send it with.
  if (!plugins || ::Velmarin::Config::ConfigTools::IsConfigFileUnchanged()) return;
  if (const auto tracking = plugins->Tracking()) tracking->LogEvent("core_config_hash_mismatch");
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::FailStart(bool logOutcome) {
  const std::shared_ptr<const ServiceInitializerList> list = coreServiceInitializers_;
  // This start no longer wants a report from the service it was waiting for, so that service is
  // told to forget its completions. The index is checked against the list before it is used.
  if (awaitedService_ && list && *awaitedService_ < list->size()) (*list)[*awaitedService_]->ForgetCompletions();
  awaitedService_.reset();
  report_.reset();

  // What was started is stopped again, last first, so that a new start begins from scratch.
  std::vector<ServiceInitializerPtr> started;
  if (list) {
    // Walks the list backwards, so that a service is stopped before those it depends on, and takes
    // only services that are marked as started.
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
      if ((*it)->IsServiceInitialized) started.push_back(*it);
    }
  }
  const std::weak_ptr<CoreInitializer*> alive = self_;
  // isInitializing_ stays true until this chain has ended, so a new start is refused while the old
  // services are still stopping.
  StopServices(std::move(started), [alive, logOutcome] {
    const auto self = alive.lock();
    if (!self) return;
    (*self)->DeinitializeRemoteConfigHandler([alive, logOutcome] {
      const auto me = alive.lock();
      if (!me) return;
      CoreInitializer& initializer = **me;
      initializer.ReleaseServices(true);
      // Both branches reset the state and call back with false; they differ in the closing log
      // line, which is wanted when no more specific end was logged by the sort.
      if (logOutcome) {
        initializer.OnInitializationFinished(false);
        return;
      }
      initializer.isInitializing_ = false;
      initializer.isInitialized_ = false;
      initializer.currentlyInitializedServiceIndex_ = 0;
      // The callback is taken out of the member before it runs, because it may begin a new start
      // that stores its own callback there.
      if (auto callback = std::exchange(initializer.initializationCallback_, nullptr)) callback(false);
    });
  });
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::OnInitializationFinished(bool result) {
  Log::InfoFormat("'{0}' initialization finished with {1}.", std::string(coreClassType_->Name()),
                  std::string(result ? "success" : "failure"));
  // The flags are final before the callback runs, so code in it that asks whether the core is
  // initialized gets the new answer.
  isInitializing_ = false;
  isInitialized_ = result;
  currentlyInitializedServiceIndex_ = 0;
  if (auto callback = std::exchange(initializationCallback_, nullptr)) callback(result);
}

// ---- Stop

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::Deinitialize(bool clearServiceInstances, DeinitializeCallback callback) {
  if (!isInitialized_) {
    Log::Warning("Cannot start deinitialization process until Core is initialized.");
    // Unlike a refused start, a refused stop still calls back, so that a caller with further steps
    // after the stop can complete them.
    if (callback) callback();
    return;
  }
  if (isDeinitializing_) {
    Log::Warning("Core is being deinitialized. Cannot start another deinitialization process until current one is finished.");
    if (callback) callback();
    return;
  }
  deinitializationCallback_ = std::move(callback);
  isDeinitializing_ = true;
  Log::InfoFormat("Deinitializing Core class of type '{0}'", coreClassType_->FullName());

  std::vector<ServiceInitializerPtr> services;
  // The reverse of the start order: dependents go first, while the services they rely on are still
  // running. The list holds all services, also those whose failed start was tolerated.
  if (const auto list = coreServiceInitializers_) services.assign(list->rbegin(), list->rend());
  const std::weak_ptr<CoreInitializer*> alive = self_;
  // The rest hangs on callbacks: services, then the remote-configuration handler, then the
  // release. isInitialized_ stays true until the last of these steps.
  StopServices(std::move(services), [alive, clearServiceInstances] {
    const auto self = alive.lock();
    if (!self) return;
    (*self)->DeinitializeRemoteConfigHandler([alive, clearServiceInstances] {
      if (const auto me = alive.lock()) (*me)->FinishDeinitialization(clearServiceInstances);
    });
  });
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::StopServices(std::vector<ServiceInitializerPtr> services, std::function<void()> done) {
  // The new number makes reports that belong to an earlier stop sequence fail the check in
  // OnServiceStopped.
  ++stopGeneration_;
  stopQueue_ = std::move(services);
  stopIndex_ = 0;
  stopDone_ = std::move(done);
  stopAwaited_ = false;
  stopReported_ = false;
  StopNextService();
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::StopNextService() {
  // Works like the start loop: a service that reports inside its call is handled by the loop, and
  // one that reports later resumes it through OnServiceStopped.
  if (stopRunning_) return;
  stopRunning_ = true;
  const Generation stop = stopGeneration_;
  const std::weak_ptr<CoreInitializer*> alive = self_;
  while (stopIndex_ < stopQueue_.size()) {
    const ServiceInitializerPtr service = stopQueue_[stopIndex_];
    const std::string typeName = FullNameOf(service->ServiceType());
    Log::InfoFormat("Deinitialize service of type '{0}'", typeName);
    stopAwaited_ = true;
    stopReported_ = false;
    try {
      service->DeinitializeService([alive, stop] {
        if (auto self = alive.lock()) (*self)->OnServiceStopped(stop);
      });
    } catch (...) {
      Log::ErrorFormat("Exception while deinitializing service of type '{0}':\n{1}", typeName,
                       ExceptionText(std::current_exception()));
      // A service that throws counts as stopped, so that the remaining ones still get their turn;
      // a completion it might send afterwards is no longer wanted.
      service->ForgetCompletions();
      stopAwaited_ = false;
      stopReported_ = true;
    }
    if (!stopReported_) {
      // An asynchronous service that reports later: its report goes on.
      stopRunning_ = false;
      return;
    }
    ++stopIndex_;
  }
  // Cleared before the continuation runs, since that may lead to a new start or stop which needs
  // this loop again.
  stopRunning_ = false;
  stopQueue_.clear();
  if (auto done = std::exchange(stopDone_, nullptr)) done();
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::OnServiceStopped(Generation stop) {
  if (stop != stopGeneration_ || !stopAwaited_) return;
  stopAwaited_ = false;
  stopReported_ = true;
  if (stopRunning_) return;
  // The loop left before its own increment, so the finished service is stepped over here;
  // otherwise it would be stopped a second time.
  ++stopIndex_;
  StopNextService();
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::DeinitializeRemoteConfigHandler(std::function<void()> done) {
  const std::shared_ptr<IRemoteConfigHandler> handler = remoteConfigHandler_;
  // Without a handler the chain goes straight on, inside this call.
  if (!handler) {
    done();
    return;
  }
  const std::weak_ptr<CoreInitializer*> alive = self_;
  auto finished = std::make_shared<bool>(false);
  auto continuation = [alive, finished, done = std::move(done)] {
    OnMainThread([alive, finished, done] {
      // The flag is shared by all copies of the continuation, so a handler that reports and then
      // throws, or reports twice, completes the stop once.
      if (*finished) return;
      *finished = true;
      const auto self = alive.lock();
      // With the initializer gone there is nothing left to release, so the chain ends here without
      // calling its continuation.
      if (!self) return;
      CoreInitializer& initializer = **self;
      // Released only after the handler has reported, so it can still be reached through the
      // core's property while it stops.
      initializer.remoteConfigHandler_.reset();
      if (initializer.remoteConfigHandlerPropertyInfo_) initializer.remoteConfigHandlerPropertyInfo_->Clear();
      done();
    });
  };
  try {
    handler->Deinitialize(continuation);
  } catch (...) {
    Log::ErrorFormat("Exception while deinitializing the remote config handler '{0}':\n{1}", handler->GetType().FullName(),
                     ExceptionText(std::current_exception()));
    // A handler that fails to stop must not block the release of the services, so the chain goes
    // on as if it had reported.
    continuation();
  }
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::ReleaseServices(bool clearServiceInstances) {
  // When the instances are to be kept, only the initializer's own list is dropped; the service
  // objects remain bound to the core's properties.
  if (const auto list = coreServiceInitializers_; list && clearServiceInstances) {
    for (const ServiceInitializerPtr& service : *list) service->ClearServiceInstance();
  }
  // Runs before the pointer is dropped, because the configuration object itself lives on in the
  // core's property until a later start replaces it.
  if (config_) config_->ClearWeakReferences();
  config_.reset();
  servicesFacadeConfigNode_.reset();
  coreServiceInitializers_.reset();
}

VELMARIN_CORE_INITIALIZER_TEMPLATE
void VELMARIN_CORE_INITIALIZER::FinishDeinitialization(bool clearServiceInstances) {
  ReleaseServices(clearServiceInstances);
  isInitialized_ = false;
  isDeinitializing_ = false;
  // Called last and from a local copy: both flags are already down, so the callback may start the
  // core again straight away.
  if (auto callback = std::exchange(deinitializationCallback_, nullptr)) callback();
}

#undef VELMARIN_CORE_INITIALIZER
#undef VELMARIN_CORE_INITIALIZER_TEMPLATE

// The members are defined in this source file, so other code can link only to the combination
// instantiated here; another set of template arguments needs a line of its own.
template class CoreInitializer<ICoreService, TypeConfigurableCoreServiceInitializer<ICoreService>, ServiceTypeKeyAttribute>;

}  // namespace Velmarin::Initialization
