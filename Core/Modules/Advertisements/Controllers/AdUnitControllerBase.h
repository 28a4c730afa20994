#pragma once
// The generic base of every ad-unit controller: the unit's providers, its selector, the
// selection-and-preparation pass, the show through the chosen provider and the one-shot
// prepare callbacks. The reaction to provider states, the public prepare and show operations
// and the retries are `AdUnitController<T>` (AdUnitController.h), which derives from it.
//
// T is the unit's result contract (IRewardedAdResult, IInterstitialAdResult, ...).
//
// - `Initialize()` (once, by the advertisements service right after it created the
//   controller): asks the host (IAdUnitControllerHost.h) for the unit's selector, creates and
//   initializes one instance of every concrete provider class of the type registry that
//   implements `IAdUnitProvider<T>` (dummy providers only when allowed), and, with the unit's
//   `autoPrepare`, starts the first preparation one frame later ("initialPlacement").
// - A pass (`PrepareInternal`) replaces the cancellation source (the waits of an earlier pass
//   end at once), asks the selector, makes its answer the current provider and listens to
//   it, prepares it when it is not ready, and ends with Ready or PrepareFailed (an
//   `immediate` pass, which a show runs, signals nothing when the provider is ready).
//   A pass that a newer one replaced while it waited ends quietly: it neither stores its
//   answer nor reports a failure for the unit.
// - The controller listens to one provider at a time. Reports reach `StateChangedHandler` on
//   the main thread: a report delivered on another thread is passed to the main-thread
//   dispatcher; a report of a provider the controller no longer listens to is dropped.
// - Main thread. Fire-and-forget operations catch and log their failures. A controller may be
//   destroyed with operations pending: they end without touching it.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Advertisements/Controllers/AdvertisementsExtensions.h"
#include "Core/Modules/Advertisements/Controllers/IAdUnitControllerHost.h"
#include "Core/Modules/Foundation/Utility/ReflectionUtility.h"
#include "Core/Modules/Foundation/Utility/ThreadUtility.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IDummyProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ISelector.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Tasks/Yield.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"

namespace Velmarin::Advertisements {

template <class T>
class AdUnitControllerBase : public virtual IAdUnitController<T> {
 public:
  using Provider = std::shared_ptr<IAdUnitProvider<T>>;
  using Selector = std::shared_ptr<ISelector<T>>;
  using typename IAdUnitController<T>::PrepareCallback;
  using typename IAdUnitController<T>::ResultCallback;

  // The log tag of the ads layer.
  static constexpr const char* Tag = "Advertisements";
  // The placement of the first automatic preparation.
  static constexpr const char* InitialPlacement = "initialPlacement";

  AdUnitControllerBase() = default;
  AdUnitControllerBase(const AdUnitControllerBase&) = delete;
  AdUnitControllerBase& operator=(const AdUnitControllerBase&) = delete;
  ~AdUnitControllerBase() override {
    // Pending operations see the controller gone before anything they wait for resumes them.
    lifetime_.reset();
    if (cancelTokenSource_) cancelTokenSource_->Cancel();
    lifetimeSource_.Cancel();
    UnsubscribeProvider();
  }

  // ---- IAdStateChangeEvents / IAdState / IAdUnitController

  // Raised by ShowInternal just before the provider is asked to show.
  System::Event<>& WillShow() override { return willShow_; }
  std::vector<Provider> Providers() const override { return providers_; }
  System::Event<bool>& AvailabilityChanged() override { return availabilityChanged_; }
  Provider CurrentProvider() const override { return currentProvider_; }
  System::Event<AdState>& StateChanged() override { return stateChanged_; }
  // The current provider's state; Default without one.
  AdState State() const override { return currentProvider_ ? currentProvider_->State() : AdState::Default; }

  void Initialize() override;
  void Deinitialize() override;

  // ---- What the controller keeps (read by tests and by the debug pages)

  Selector CurrentSelector() const { return currentSelector_; }
  const std::string& CurrentPlacement() const { return currentPlacement_; }
  // The unit's autoPrepare, cleared by Deinitialize.
  bool PrepareOnFinished() const { return prepareOnFinished_; }
  bool IsCurrentlyShowing() const { return isCurrentlyShowing_; }
  // The pass started by the public Prepare or by a show; null before the first.
  System::Threading::Tasks::Task<void> PrepareTask() const { return prepareTask_; }
  System::Threading::Tasks::Task<void> ShowTask() const { return showTask_; }

 protected:
  // The reaction to a provider state (AdUnitController<T>).
  virtual void StateChangedHandler(AdState newState) = 0;
  // Asks the current provider to show (the banner controller replaces it).
  virtual void ShowInternal(const std::string& placement);

  // One selection-and-preparation pass; completes when it has ended.
  System::Threading::Tasks::Task<void> PrepareInternal(std::string placement, bool immediate);
  // The first automatic preparation, fire-and-forget: one frame later when `delay`. Not kept
  // as the prepare task, so a public Prepare meanwhile is not held back. `providerList` is not
  // used.
  void DelayedPrepare(std::vector<Provider> providerList, std::string placement, bool delay);
  // Answers the pending prepare callbacks, then raises AvailabilityChanged.
  void SendPrepareCallback(bool result);
  // Makes `provider` the current one (logs the change with debugProviderStateChanges).
  void SetCurrentProvider(Provider provider);
  // Stops listening to the provider the controller listens to (if any).
  void UnsubscribeProvider();
  // Runs `callback` and logs what it throws, naming `operation`.
  void RunGuarded(const char* operation, const std::function<void()>& callback);

  std::string ClassName() const { return std::string(this->GetType().Name()); }
  std::string SelectorName() const {
    return currentSelector_ ? std::string(currentSelector_->GetType().Name()) : std::string("null");
  }
  // Whether the controller still lives (for code resumed after a wait).
  std::weak_ptr<const char> Lifetime() const { return lifetime_; }
  // Cancelled when the controller is destroyed (for its own waits).
  System::Threading::CancellationToken LifetimeToken() const { return lifetimeSource_.Token(); }
  // Whether the cancellation source is absent or not cancelled.
  bool PassNotCancelled() const { return !cancelTokenSource_ || !cancelTokenSource_->IsCancellationRequested(); }

  // ---- Fields, in the controller's order

  System::Event<> willShow_;
  std::vector<Provider> providers_;
  bool prepareOnFinished_ = false;
  std::string currentPlacement_;
  // The one-shot result callbacks of pending Show requests (AdUnitController<T>).
  std::vector<ResultCallback> finishedCallback_;
  // The one-shot callbacks of pending Prepare requests.
  std::vector<PrepareCallback> prepareResultCallback_;
  System::Threading::Tasks::Task<void> prepareTask_;
  System::Threading::Tasks::Task<void> showTask_;
  std::optional<System::Threading::CancellationTokenSource> cancelTokenSource_;
  System::Event<bool> availabilityChanged_;
  bool isCurrentlyShowing_ = false;
  Provider currentProvider_;
  System::Event<AdState> stateChanged_;
  Selector currentSelector_;

 private:
  void ReplaceCancellationSource() {
    if (cancelTokenSource_) cancelTokenSource_->Cancel();
    cancelTokenSource_.emplace();
  }
  std::vector<Provider> GetProviders(bool dummyProvidersAllowed, const std::shared_ptr<IAdUnitControllerHost>& host);
  void SubscribeProvider(const Provider& provider);
  // A report of `provider`, on the main thread.
  void OnProviderReport(const Provider& provider, AdState state);
  System::Threading::Tasks::Task<void> RunDelayedPrepare(std::string placement, bool delay);
  static std::string CurrentMessage() {
    const auto exception = System::Exception::FromCurrent();
    return exception ? exception->Message() : std::string();
  }

  // Reset first in the destructor.
  std::shared_ptr<const char> lifetime_ = std::make_shared<const char>('\0');
  System::Threading::CancellationTokenSource lifetimeSource_;
  // The provider whose reports the controller receives.
  Provider subscribedProvider_;
  // Counts the passes; a pass whose number is no longer the latest was replaced.
  std::uint64_t passGeneration_ = 0;
  // The pass in which the listened provider last reported Ready itself.
  std::uint64_t readyReportedInPass_ = 0;
};

// ---- Implementation

template <class T>
void AdUnitControllerBase<T>::Initialize() {
  providers_.clear();
  const auto host = AdUnitControllerHost::Current();
  Selector selector;
  if (host) selector = std::dynamic_pointer_cast<ISelector<T>>(host->GetSelectorFor(System::Type::Of<T>()));
  currentSelector_ = selector;
  if (!currentSelector_) {
    Log::ErrorFormat("[{0}:{1}:{2}] Selector returned from service was null.", Tag, ClassName(), "Initialize");
  }
  bool dummyProvidersAllowed = false;
  if (host && host->UseDummyProvidersOnDevice()) {
    for ([[maybe_unused]] const System::Type* type :
         Utility::ReflectionUtility::GetInheritingTypes(System::Type::Of<IDummyProvider>())) {
      dummyProvidersAllowed = true;
      break;
    }
  }
  providers_ = GetProviders(dummyProvidersAllowed, host);
}

template <class T>
std::vector<typename AdUnitControllerBase<T>::Provider> AdUnitControllerBase<T>::GetProviders(
    bool dummyProvidersAllowed, const std::shared_ptr<IAdUnitControllerHost>& host) {
  std::vector<Provider> created;
  const System::Type& providerContract = System::Type::Of<IAdUnitProvider<T>>();
  prepareOnFinished_ = host ? host->AutoPrepareFor(System::Type::Of<T>()) : true;
  const System::Type& dummy = System::Type::Of<IDummyProvider>();
  for (const System::Type* type : Utility::ReflectionUtility::GetInheritingTypes(providerContract)) {
    if (!dummyProvidersAllowed && dummy.IsAssignableFrom(*type)) continue;
    try {
      System::Instance instance = Utility::ReflectionUtility::CreateInstance(type);
      Provider provider = instance.template As<IAdUnitProvider<T>>();
      if (!provider) {
        Log::ErrorFormat("[{0}:{1}]: Failed to create instance of {2} (Possibly not implementing IAdsProviderAsync<{3}>).",
                         Tag, "AdUnitController", type->FullName(), System::Type::Of<T>().FullName());
        continue;
      }
      provider->Initialize();
      created.push_back(std::move(provider));
    } catch (...) {
      // A provider class that cannot be made or started is left out.
    }
  }
  if (prepareOnFinished_) DelayedPrepare(created, InitialPlacement, true);
  return created;
}

template <class T>
void AdUnitControllerBase<T>::Deinitialize() {
  for (const Provider& provider : providers_) provider->Deinitialize();
  providers_.clear();
  if (cancelTokenSource_) cancelTokenSource_->Cancel();
  prepareOnFinished_ = false;
}

template <class T>
void AdUnitControllerBase<T>::DelayedPrepare(std::vector<Provider> /*providerList*/, std::string placement, bool delay) {
  RunDelayedPrepare(std::move(placement), delay).Forget();
}

template <class T>
System::Threading::Tasks::Task<void> AdUnitControllerBase<T>::RunDelayedPrepare(std::string placement, bool delay) {
  const std::weak_ptr<const char> alive = lifetime_;
  try {
    if (delay) co_await System::Threading::Tasks::Yield();
    if (alive.expired()) co_return;
    co_await PrepareInternal(std::move(placement), false);
  } catch (...) {
    if (!alive.expired()) {
      Log::ErrorFormat("[{0}:{1}]: Exception while preparing:{2}. Stack:{3}", Tag, ClassName(), CurrentMessage(), "");
    }
  }
}

template <class T>
System::Threading::Tasks::Task<void> AdUnitControllerBase<T>::PrepareInternal(std::string placement, bool immediate) {
  const std::weak_ptr<const char> alive = lifetime_;
  // 1. The controller stops listening to the provider of the previous pass.
  UnsubscribeProvider();
  // 2. Nothing to choose from.
  if (providers_.empty()) {
    Log::InfoFormat("[{0}:{1}:{2}] No providers were found.", Tag, ClassName(), "PrepareInternal");
    StateChangedHandler(AdState::PrepareFailed);
    co_return;
  }
  const std::uint64_t pass = ++passGeneration_;
  Provider answer;
  bool selectionFailed = false;
  std::string failureMessage;
  try {
    // 3. This pass's token; the waits of an earlier pass end.
    currentPlacement_ = placement;
    ReplaceCancellationSource();
    const System::Threading::CancellationToken token = cancelTokenSource_->Token();
    // 4. A fresh start is announced.
    const AdState state = State();
    if (state == AdState::PreInitialization || state == AdState::Finished || state == AdState::Default) {
      StateChangedHandler(AdState::Preparing);
    }
    // 5. The selection.
    const Selector selector = currentSelector_;
    if (!selector) throw System::NullReferenceException("Object reference not set to an instance of an object.");
    answer = co_await selector->SelectProvider(providers_, placement, immediate, token);
  } catch (...) {
    selectionFailed = true;
    failureMessage = CurrentMessage();
  }
  if (alive.expired()) co_return;
  if (pass != passGeneration_) {
    // A newer pass replaced this one while it waited: its answer and its outcome are that
    // pass's to give.
    Log::InfoFormat("[{0}:{1}:{2}] A newer pass replaced this one, its selection is dropped.", Tag, ClassName(),
                    "PrepareInternal");
    co_return;
  }
  // 6. The selector failed.
  if (selectionFailed) {
    Log::ErrorFormat("[{0}:{1}:{2}] Selector {3} threw an exception {4}.", Tag, ClassName(), "PrepareInternal",
                     SelectorName(), failureMessage);
    StateChangedHandler(AdState::PrepareFailed);
    co_return;
  }
  SetCurrentProvider(answer);
  // 7. Nothing chosen.
  if (!answer) {
    Log::InfoFormat("[{0}:{1}:{2}] Selector {3} returned null.", Tag, ClassName(), "PrepareInternal", SelectorName());
    StateChangedHandler(AdState::PrepareFailed);
    co_return;
  }
  // 8. The controller listens to the chosen provider.
  Log::InfoFormat("[{0}:{1}:{2}] Selector {3} returned {4}, it's state is {5}.", Tag, ClassName(), "PrepareInternal",
                  SelectorName(), std::string(answer->GetType().Name()), answer->State());
  SubscribeProvider(answer);
  // 9. A provider that is not ready is prepared.
  if (!answer->IsReady()) {
    Log::InfoFormat("[{0}:{1}:{2}] Provider was not ready, trying to prepare async.", Tag, ClassName(),
                    "PrepareInternal");
    ReplaceCancellationSource();
    const System::Threading::CancellationToken token = cancelTokenSource_->Token();
    bool prepareFailed = false;
    std::string prepareMessage;
    try {
      co_await AdvertisementsExtensions::PrepareAsync<T>(answer, placement, token);
    } catch (...) {
      prepareFailed = true;
      prepareMessage = CurrentMessage();
    }
    if (alive.expired()) co_return;
    if (prepareFailed) {
      Log::ErrorFormat("[{0}:{1}:{2}] Provider {3} threw an exception on prepare {4}. Stack:{5}", Tag, ClassName(),
                       "PrepareInternal", std::string(answer->GetType().Name()), prepareMessage, "");
    }
    if (pass != passGeneration_) {
      Log::InfoFormat("[{0}:{1}:{2}] A newer pass replaced this one, its preparation is dropped.", Tag, ClassName(),
                      "PrepareInternal");
      co_return;
    }
    const Provider current = currentProvider_;
    Log::InfoFormat("[{0}:{1}:{2}] Finished awaiting prepare, state is {3}, isReady={4}", Tag, ClassName(),
                    "PrepareInternal", current ? System::Boxed(current->State()) : System::Boxed(std::string()),
                    current ? System::Boxed(current->IsReady()) : System::Boxed(std::string()));
  }
  // 10. The outcome of the pass.
  const Provider current = currentProvider_;
  if (!current || !current->IsReady()) {
    Log::InfoFormat("[{0}:{1}:{2} Provider failed to get ready.", Tag, ClassName(), "PrepareInternal");
    // A provider that reported its failure itself is not reported a second time.
    if (!current || current->State() != AdState::PrepareFailed) StateChangedHandler(AdState::PrepareFailed);
  } else if (!immediate && readyReportedInPass_ != pass) {
    // A provider that reported Ready itself while this pass waited was signalled then.
    StateChangedHandler(AdState::Ready);
  }
}

template <class T>
void AdUnitControllerBase<T>::ShowInternal(const std::string& placement) {
  const Provider provider = currentProvider_;
  if (!provider) {
    Log::InfoFormat("[{0}:{1}:{2}] Current provider is null (returned from selector {3}), cannot show.", Tag,
                    "ShowInternal", ClassName(), SelectorName());
    return;
  }
  Log::InfoFormat("[{0}:{1}:{2}] Calling Show() using provider '{3}'.", Tag, ClassName(), "ShowInternal",
                  std::string(provider->GetType().Name()));
  try {
    willShow_.Invoke();
    provider->Show(placement);
  } catch (...) {
    Log::ErrorFormat("[{0}:{1}:{2}] Exception while showing {3}. Stack {4}", Tag, ClassName(), "ShowInternal",
                     CurrentMessage(), "");
  }
}

template <class T>
void AdUnitControllerBase<T>::SendPrepareCallback(bool result) {
  // The callbacks pending now are answered; one added meanwhile waits for the next outcome.
  std::vector<PrepareCallback> callbacks = std::exchange(prepareResultCallback_, {});
  for (const PrepareCallback& callback : callbacks) {
    if (callback) RunGuarded("SendPrepareCallback", [&] { callback(result); });
  }
  availabilityChanged_.Invoke(result);
}

template <class T>
void AdUnitControllerBase<T>::SetCurrentProvider(Provider provider) {
  if (provider != currentProvider_) {
    const auto host = AdUnitControllerHost::Current();
    if (host && host->DebugProviderStateChanges()) {
      Log::Info("[" + ClassName() + "] Changing current provider to " +
                (provider ? std::string(provider->GetType().Name()) : std::string("null")));
    }
  }
  currentProvider_ = std::move(provider);
}

template <class T>
void AdUnitControllerBase<T>::SubscribeProvider(const Provider& provider) {
  if (provider == subscribedProvider_) return;  // never twice
  UnsubscribeProvider();
  subscribedProvider_ = provider;
  const std::weak_ptr<const char> alive = lifetime_;
  const std::weak_ptr<IAdUnitProvider<T>> weakProvider = provider;
  provider->StateChanged().Add(this, 0, [this, alive, weakProvider](AdState state) {
    Utility::ThreadUtility::ExecuteOnMainThread([this, alive, weakProvider, state] {
      if (alive.expired()) return;
      const Provider reporting = weakProvider.lock();
      if (!reporting) return;
      OnProviderReport(reporting, state);
    });
  });
}

template <class T>
void AdUnitControllerBase<T>::OnProviderReport(const Provider& provider, AdState state) {
  // A report that was on its way while the controller stopped listening is stale.
  if (provider != subscribedProvider_) return;
  if (state == AdState::Ready) readyReportedInPass_ = passGeneration_;
  StateChangedHandler(state);
}

template <class T>
void AdUnitControllerBase<T>::UnsubscribeProvider() {
  if (!subscribedProvider_) return;
  subscribedProvider_->StateChanged().Remove(this, 0);
  subscribedProvider_.reset();
}

template <class T>
void AdUnitControllerBase<T>::RunGuarded(const char* operation, const std::function<void()>& callback) {
  try {
    callback();
  } catch (...) {
    Log::ErrorFormat("[{0}:{1}:{2}] Exception in a listener: {3}", Tag, ClassName(), operation, CurrentMessage());
  }
}

}  // namespace Velmarin::Advertisements
