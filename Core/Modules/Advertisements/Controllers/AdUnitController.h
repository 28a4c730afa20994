#pragma once
// The behaviour of every ad-unit controller: the public prepare and show operations, the
// controller's events, the reaction to every state the current provider reports, the end of
// a show, actions deferred until a show has ended, and the automatic retry.
//
//   auto rewarded = AdvertisementsServiceExtensions::GetRewardedController(*ads);
//   rewarded->Show([](std::shared_ptr<IRewardedAdResult> result) { ... }, "last_bullet");
//
// - Events: `Ready`, `PrepareFailed`, `Showing`, `ShowFailed`, `Clicked` (and the base's
//   `WillShow`) first notify `StateChanged` with the matching state, then their own listeners
//   in the order they subscribed; `Finished(result)` ends every show that ends with a current
//   provider (also a failed one), followed by the result callbacks and `StateChanged(Finished)`.
// - `Prepare` is refused while an ad shows and dropped while a public preparation runs; `Show`
//   runs a new immediate selection unless a preparation runs (it then waits for it); a second
//   `Show` while the first one's selection runs waits for it and is dropped, and one while an
//   ad is on screen is dropped at once; their callbacks are answered with the running show's
//   result.
// - After a failed preparation (and after every show) the unit prepares again by itself when
//   its `autoPrepare` is set, after a wait that starts at 100 ms and doubles while the double
//   stays within 240000 ms (so 204800 ms at most); every Ready starts it again at 100 ms. One
//   such wait runs at a time: a failure while one waits adds none.
// - A listener or callback that throws is logged; the others still run, and the end of the
//   show (callbacks, the next preparation) is not lost.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Advertisements/Controllers/AdUnitControllerBase.h"
#include "Platform/Runtime/Tasks/Delay.h"

namespace Velmarin::Advertisements {

template <class T>
class AdUnitController : public AdUnitControllerBase<T> {
  using Base = AdUnitControllerBase<T>;

 public:
  using typename Base::PrepareCallback;
  using typename Base::Provider;
  using typename Base::ResultCallback;

  // The placement of the forms without a placement.
  static constexpr const char* DefaultPlacement = "default";

  AdUnitController() {
    // The controller's own first listeners: each event notifies StateChanged first.
    ready_.Add([this] { this->stateChanged_.Invoke(AdState::Ready); });
    prepareFailed_.Add([this] { this->stateChanged_.Invoke(AdState::PrepareFailed); });
    this->willShow_.Add([this] { this->stateChanged_.Invoke(AdState::WillShow); });
    showing_.Add([this] { this->stateChanged_.Invoke(AdState::Showing); });
    showFailed_.Add([this] { this->stateChanged_.Invoke(AdState::ShowFailed); });
    clicked_.Add([this] { this->stateChanged_.Invoke(AdState::Clicked); });
    preparing_.Add([this] { this->stateChanged_.Invoke(AdState::Preparing); });
  }
  ~AdUnitController() override = default;

  // ---- Events

  System::Event<>& Ready() override { return ready_; }
  System::Event<>& PrepareFailed() override { return prepareFailed_; }
  System::Event<>& Showing() override { return showing_; }
  System::Event<>& ShowFailed() override { return showFailed_; }
  System::Event<>& Clicked() override { return clicked_; }
  System::Event<std::shared_ptr<T>>& Finished() override { return finished_; }
  // A settable callback property, invoked when a preparation pass starts (its first listener
  // raises StateChanged(Preparing)).
  System::Event<>& Preparing() { return preparing_; }

  // ---- Prepare and show

  void Prepare(const std::string& placement) override;
  void Prepare() override { Prepare(std::string(DefaultPlacement)); }
  void Prepare(PrepareCallback prepareCallback, const std::string& placement) override;
  void Prepare(PrepareCallback prepareCallback) override {
    Prepare(std::move(prepareCallback), std::string(DefaultPlacement));
  }
  void Show(const std::string& placement) override;
  void Show() override { Show(std::string(DefaultPlacement)); }
  void Show(ResultCallback resultCallback, const std::string& placement) override;
  void Show(ResultCallback resultCallback) override { Show(std::move(resultCallback), std::string(DefaultPlacement)); }

  // The current provider's readiness; false (with an information line) without one.
  bool IsReady() const override;

  // ---- Retry (read by tests and the debug pages)

  std::array<int, 2> RetryDelayIntervalRange() const { return retryDelayIntervalRange_; }
  int RetryDelayInterval() const { return retryDelayInterval_; }

 protected:
  void StateChangedHandler(AdState newState) override;

  // Defers `action` until the running show has ended (one frame after its end).
  void ExecuteOnFinished(std::function<void()> action) { executeOnFinished_.push_back(std::move(action)); }
  // The end of a show.
  void HandleFinish(std::shared_ptr<T> result);
  // The retry and the preparation after a show: waits, then prepares (fire-and-forget).
  void DelayedPrepareCall(std::string placement);

 private:
  void OnReady();
  System::Threading::Tasks::Task<void> RunPrepare(std::string placement);
  System::Threading::Tasks::Task<void> ShowAsync(std::string placement);
  System::Threading::Tasks::Task<void> WaitForRunningShow();
  System::Threading::Tasks::Task<void> RunDelayedExecutions();
  System::Threading::Tasks::Task<void> RunDelayedPrepareCall(std::string placement);
  std::shared_ptr<T> CurrentResultOf(const Provider& provider);

  System::Event<> ready_;
  System::Event<> prepareFailed_;
  System::Event<> showing_;
  System::Event<> showFailed_;
  System::Event<> clicked_;
  System::Event<std::shared_ptr<T>> finished_;
  System::Event<> preparing_;
  std::array<int, 2> retryDelayIntervalRange_{100, 240000};
  int retryDelayInterval_ = 100;
  std::vector<std::function<void()>> executeOnFinished_;
  // A retry (DelayedPrepareCall) waits.
  bool retryScheduled_ = false;
};

// ---- Implementation

template <class T>
bool AdUnitController<T>::IsReady() const {
  if (!this->currentProvider_) {
    Log::InfoFormat(
        "[{0}] isReady returning false, as there is no provider (Selector not called? Or Prepare() not called with "
        "auto prepare off, or no providers)",
        this->ClassName());
    return false;
  }
  return this->currentProvider_->IsReady();
}

template <class T>
void AdUnitController<T>::Prepare(const std::string& placement) {
  if (this->isCurrentlyShowing_) {
    Log::InfoFormat("[{0}:{1}:Prepare] Prepare was called while showing, is not allowed", Base::Tag, this->ClassName());
    return;
  }
  this->currentPlacement_ = placement;
  if (this->prepareTask_ && !this->prepareTask_.IsCompleted()) {
    Log::InfoFormat("[{0}:{1}:Prepare] Prepare() was already running, doing nothing", Base::Tag, this->ClassName());
    return;
  }
  RunPrepare(placement).Forget();
}

template <class T>
System::Threading::Tasks::Task<void> AdUnitController<T>::RunPrepare(std::string placement) {
  const std::weak_ptr<const char> alive = this->Lifetime();
  try {
    this->prepareTask_ = this->PrepareInternal(std::move(placement), false);
    const System::Threading::Tasks::Task<void> pass = this->prepareTask_;
    co_await pass;
  } catch (...) {
    if (!alive.expired()) {
      const auto exception = System::Exception::FromCurrent();
      Log::ErrorFormat("[{0}:{1}]: Exception while preparing:{2}. Stack:{3}", Base::Tag, this->ClassName(),
                       exception ? exception->Message() : std::string(), "");
    }
  }
}

template <class T>
void AdUnitController<T>::Prepare(PrepareCallback prepareCallback, const std::string& placement) {
  this->prepareResultCallback_.push_back(std::move(prepareCallback));
  if (this->currentProvider_ && this->currentProvider_->IsReady()) {
    this->SendPrepareCallback(true);
  } else {
    Prepare(placement);
  }
}

template <class T>
void AdUnitController<T>::Show(const std::string& placement) {
  this->currentPlacement_ = placement;
  // Showing, or asked to show and not yet on screen (the provider reports WillShow until the
  // network opens the ad, usually a frame or more later).
  const bool showRunning = this->isCurrentlyShowing_ ||
                           (this->currentProvider_ && this->currentProvider_->State() == AdState::WillShow);
  if (showRunning) {
    // A new selection now would stop the controller from hearing the end of the ad on
    // screen (and so from answering its callbacks). The running show answers this request.
    Log::InfoFormat("[{0}:{1}:Show] Show was called while showing, the running show answers it", Base::Tag,
                    this->ClassName());
    return;
  }
  if (this->showTask_ && !this->showTask_.IsCompleted()) {
    WaitForRunningShow().Forget();
    return;
  }
  this->showTask_ = ShowAsync(placement);
  this->showTask_.Forget();
}

template <class T>
void AdUnitController<T>::Show(ResultCallback resultCallback, const std::string& placement) {
  Log::InfoFormat("[{0}:{1}] Received Show with callback", Base::Tag, this->ClassName());
  this->finishedCallback_.push_back(std::move(resultCallback));
  Show(placement);
}

template <class T>
System::Threading::Tasks::Task<void> AdUnitController<T>::WaitForRunningShow() {
  const std::weak_ptr<const char> alive = this->Lifetime();
  // The request is dropped once the running show's selection has ended; its callback (if
  // any) is answered with that show's result.
  while (!alive.expired() && this->showTask_ && !this->showTask_.IsCompleted()) {
    co_await System::Threading::Tasks::Yield();
  }
}

template <class T>
System::Threading::Tasks::Task<void> AdUnitController<T>::ShowAsync(std::string placement) {
  const std::weak_ptr<const char> alive = this->Lifetime();
  if (!this->prepareTask_ || this->prepareTask_.IsCompleted()) {
    try {
      this->prepareTask_ = this->PrepareInternal(placement, true);
      const System::Threading::Tasks::Task<void> pass = this->prepareTask_;
      co_await pass;
    } catch (...) {
      if (alive.expired()) co_return;
      const auto exception = System::Exception::FromCurrent();
      Log::ErrorFormat("[{0}:{1}:{2}]: Exception while preparing {3}.", Base::Tag, this->ClassName(), "Show",
                       exception ? exception->Message() : std::string());
    }
  } else {
    // A preparation runs (not immediate, so it may signal Ready): the show waits for it.
    while (!alive.expired() && this->prepareTask_ && !this->prepareTask_.IsCompleted()) {
      co_await System::Threading::Tasks::Yield();
    }
  }
  if (alive.expired()) co_return;
  this->ShowInternal(placement);
}

template <class T>
std::shared_ptr<T> AdUnitController<T>::CurrentResultOf(const Provider& provider) {
  if (!provider) return nullptr;
  std::shared_ptr<T> result;
  this->RunGuarded("CurrentResult", [&] { result = provider->CurrentResult(); });
  return result;
}

template <class T>
void AdUnitController<T>::StateChangedHandler(AdState newState) {
  switch (newState) {
    case AdState::Preparing:
      if (!this->isCurrentlyShowing_) preparing_.Invoke();
      break;
    case AdState::PrepareFailed:
      prepareFailed_.Invoke();
      this->SendPrepareCallback(false);
      if (this->prepareOnFinished_ && this->PassNotCancelled() && !this->providers_.empty()) {
        DelayedPrepareCall(this->currentPlacement_);
      }
      break;
    case AdState::Ready:
      retryDelayInterval_ = retryDelayIntervalRange_[0];
      if (this->isCurrentlyShowing_) {
        ExecuteOnFinished([this] { OnReady(); });
      } else {
        OnReady();
      }
      break;
    case AdState::Showing:
      this->isCurrentlyShowing_ = true;
      showing_.Invoke();
      break;
    case AdState::ShowFailed: {
      this->isCurrentlyShowing_ = false;
      showFailed_.Invoke();
      const Provider provider = this->currentProvider_;
      std::shared_ptr<T> result = CurrentResultOf(provider);
      if (result) {
        result->SetWasSuccess(false);
        result->SetErrorDescription(result->ErrorDescription().value_or(std::string()) + " [ShowFailed]");
      }
      HandleFinish(std::move(result));
      break;
    }
    case AdState::Clicked:
      clicked_.Invoke();
      break;
    case AdState::Finished:
      HandleFinish(CurrentResultOf(this->currentProvider_));
      break;
    case AdState::PreInitialization:
    case AdState::WillShow:
    case AdState::Hidden:
    case AdState::Default:
      break;
  }
}

template <class T>
void AdUnitController<T>::OnReady() {
  this->SendPrepareCallback(true);
  ready_.Invoke();
}

template <class T>
void AdUnitController<T>::HandleFinish(std::shared_ptr<T> result) {
  this->isCurrentlyShowing_ = false;
  const Provider provider = this->currentProvider_;
  if (!provider) {
    // Also a second end report of a show that has ended already: nobody is answered twice.
    Log::InfoFormat("[{0}:{1}:{2}] Current provider is null", Base::Tag, this->ClassName(), "HandleFinish");
    return;
  }
  if (result) {
    result->SetProviderType(&provider->GetType());
  } else {
    Log::ErrorFormat("[{0}:{1}:{2}] Finished called with null result", Base::Tag, this->ClassName(), "HandleFinish");
  }
  Log::InfoFormat("[{0}:{1}] Finished state reached  ({2}), result :{3}", Base::Tag, this->ClassName(),
                  std::string(provider->GetType().Name()), result ? result->ToString() : std::string());
  this->UnsubscribeProvider();
  this->SetCurrentProvider(nullptr);
  if (const auto selector = this->currentSelector_) {
    this->RunGuarded("OnFinished", [&] { selector->OnFinished(result); });
  }
  this->RunGuarded("Finished", [&] { finished_.Invoke(result); });
  // The callbacks pending now are answered once; one added meanwhile waits for the next show.
  std::vector<ResultCallback> callbacks = std::exchange(this->finishedCallback_, {});
  for (const ResultCallback& callback : callbacks) {
    if (callback) this->RunGuarded("ResultCallback", [&] { callback(result); });
  }
  this->RunGuarded("StateChanged", [&] { this->stateChanged_.Invoke(AdState::Finished); });
  RunDelayedExecutions().Forget();
}

template <class T>
System::Threading::Tasks::Task<void> AdUnitController<T>::RunDelayedExecutions() {
  const std::weak_ptr<const char> alive = this->Lifetime();
  try {
    co_await System::Threading::Tasks::Yield();
    if (alive.expired()) co_return;
    std::vector<std::function<void()>> actions = std::exchange(executeOnFinished_, {});
    // Each deferred action runs; one that fails does not keep the others, nor the next
    // preparation, from running.
    for (const auto& action : actions) {
      if (action) this->RunGuarded("RunDelayedExecutions", action);
    }
    co_await System::Threading::Tasks::Yield();
    if (alive.expired()) co_return;
    if (this->prepareOnFinished_ && this->PassNotCancelled()) DelayedPrepareCall(this->currentPlacement_);
  } catch (...) {
    if (alive.expired()) co_return;
    const auto exception = System::Exception::FromCurrent();
    Log::ErrorFormat("[{0}:{1}:{2}] Exception while executing delayed events {3}", Base::Tag, this->ClassName(),
                     "RunDelayedExecutions", exception ? exception->ToString() : std::string());
  }
}

template <class T>
void AdUnitController<T>::DelayedPrepareCall(std::string placement) {
  // One retry waits at a time: failures of passes that overlap (the first automatic one and
  // a caller's) would otherwise start retry chains that all live on.
  if (retryScheduled_) return;
  retryScheduled_ = true;
  RunDelayedPrepareCall(std::move(placement)).Forget();
}

template <class T>
System::Threading::Tasks::Task<void> AdUnitController<T>::RunDelayedPrepareCall(std::string placement) {
  const std::weak_ptr<const char> alive = this->Lifetime();
  const int interval = retryDelayInterval_;
  try {
    co_await System::Threading::Tasks::Delay(std::chrono::milliseconds(interval), this->LifetimeToken());
  } catch (...) {
    // Only the controller's destruction ends the wait early.
    co_return;
  }
  if (alive.expired()) co_return;
  retryScheduled_ = false;
  Log::InfoFormat("[{0}:{1}] Retrying prepare after {2} ms.", Base::Tag, this->ClassName(), interval);
  if (retryDelayInterval_ * 2 <= retryDelayIntervalRange_[1]) retryDelayInterval_ *= 2;
  Prepare(placement);
}

}  // namespace Velmarin::Advertisements
