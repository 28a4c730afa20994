#pragma once
// The common base of the cross-promotion providers of the ads layer: the publisher's own
// network competes with the mediation network inside the ad-unit controllers through them.
// A provider takes its ads from `CrossPromoService` (looked up through the core at every
// use), turns the ad's events into AdState reports (StateEventBase) and fills the result the
// controller hands to the game. `ICrossPromoProvider` marks it for the selectors.
//
// - `Prepare(placement)`: the first preparation of each provider class asks the running
//   service to fill its queues (once per service object: a service started again after a
//   core restart is asked again). A provider in PreInitialization reports Preparing. With an
//   ad available it takes one and reports Ready (PrepareFailed when none came back);
//   otherwise one wait runs at a time: it waits for the core, reports Preparing, polls the
//   availability every `RetryDelayMs` (real time) and then takes the ad. The core's stop and
//   the application's quit cancel the waits for good.
// - `Show(placement)`: drops the previous result, takes a fresh ad from the service for the
//   placement (the ad taken by Prepare stays with its unit controller), reports WillShow and
//   shows it; without an ad ShowFailed.
// - The ad's events: Shown -> WasSuccess, Showing; ShowFailed -> not successful with
//   "[class] Failed to show Ad", ShowFailed, the result dropped; Clicked -> WasClicked,
//   Clicked; Hidden -> WasSuccess, the ad released, Finished.
// - `AddTrackingParameter(key, value)`: reaches the ad held now and is kept for the ad the
//   next `Show` takes (the selectors tag a provider just before the controller shows it), so
//   the tracking of the ad on screen carries the tag.
//
// T is the format's result contract. Main thread (the publisher's library delivers the ad
// events there); the waits resume there. A provider may be destroyed while it waits: the wait
// ends without touching it.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/CrossPromo/CrossPromoService.h"
#include "Core/Modules/CrossPromoAdvertisementsProvider/CrossPromoProviderSupport.h"
#include "Core/Modules/CrossPromoInterface/AdUnit.h"
#include "Core/Modules/CrossPromoInterface/IAd.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/ICrossPromoProvider.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/StateEventBase.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Format.h"
#include "Platform/Runtime/Tasks/Delay.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Threading/CancellationToken.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"

namespace Velmarin::CrossPromo {

template <class T>
class CrossPromoProviderBase : public Advertisements::StateEventBase,
                               public virtual Advertisements::IAdUnitProvider<T>,
                               public virtual Advertisements::ICrossPromoProvider {
 public:
  using AdState = Advertisements::AdState;
  using ResultType = T;

  // The poll interval of the wait for an ad, and the core check before it.
  static constexpr int RetryDelayMs = 500;
  static constexpr int CoreCheckDelayMs = 20;

  CrossPromoProviderBase() = default;
  CrossPromoProviderBase(const CrossPromoProviderBase&) = delete;
  CrossPromoProviderBase& operator=(const CrossPromoProviderBase&) = delete;
  ~CrossPromoProviderBase() override {
    // A wait that is still pending ends inside Cancel, while the members still exist.
    lifetime_.Cancel();
    UnsubscribeAd();
    RemoveCancellationHooks();
  }

  // ---- IAdUnitProvider<T>

  std::shared_ptr<T> CurrentResult() override {
    if (!currentResult_) {
      Log::InfoFormat("[{0}] Creating result", ClassName());
      currentResult_ = CreateResult(currentPlacement_.value_or(std::string()));
    }
    return currentResult_;
  }
  void Initialize() override {}
  void Deinitialize() override {}
  void Prepare(const std::string& placement) override;
  void Show(const std::string& placement) override;
  bool IsReady() const override;
  double ExpectedRevenue() const override { return 0.0; }

  // ---- ICrossPromoProvider

  void AddTrackingParameter(const std::string& key, const std::string& value) override;

  // ---- What the provider keeps (tests and the debug pages)

  const std::shared_ptr<IAd>& CurrentAd() const { return currentAd_; }
  const std::optional<std::string>& CurrentPlacement() const { return currentPlacement_; }
  // A wait for an ad runs.
  bool IsWaiting() const { return waitTask_ && !waitTask_.IsCompleted(); }
  // The parameters kept for the ad of the next show.
  const std::vector<std::pair<std::string, std::string>>& PendingTrackingParameters() const { return pendingParameters_; }

 protected:
  // The cross-promotion format of the provider.
  virtual AdUnit Unit() const = 0;
  virtual std::shared_ptr<T> CreateResult(const std::string& placement) = 0;
  virtual void OnHiddenHandler();
  virtual void OnAdShownHandler();

  std::string ClassName() const { return std::string(this->GetType().Name()); }
  static std::shared_ptr<CrossPromoService> Service() { return Core::GetService<CrossPromoService>(); }
  // Takes a fresh ad from the service and listens to it (the held one is only left).
  void GetAndSubscribeAd();
  void UnsubscribeAd();
  void ReportState(AdState state) { SetState(state); }

  std::shared_ptr<IAd> currentAd_;
  std::shared_ptr<T> currentResult_;
  std::optional<std::string> currentPlacement_;

 private:
  void OnFailedToShowHandler();
  void OnClickedHandler();
  void StartWaitTask();
  System::Threading::Tasks::Task<void> RunWait(System::Threading::CancellationToken token,
                                               System::Threading::CancellationToken lifetime);
  System::Threading::Tasks::Task<void> WaitForAdReady(System::Threading::CancellationToken token,
                                                      System::Threading::CancellationToken lifetime);
  void CreateCancellationToken();
  void RemoveCancellationHooks();

  System::Threading::Tasks::Task<void> waitTask_;
  // Cancels the waits at the core's stop and the application's quit; made once. The hooks
  // hold it weakly: an event raise that started before the provider went may still call them.
  std::shared_ptr<System::Threading::CancellationTokenSource> token_;
  // Cancelled by the destructor.
  System::Threading::CancellationTokenSource lifetime_;
  std::vector<std::pair<std::string, std::string>> pendingParameters_;
  System::EventToken deinitializedHook_ = 0;
  System::EventToken quitHook_ = 0;
  std::weak_ptr<Velmarin::Engine::IBehaviourHostService> quitHost_;
};

// ---- Implementation

template <class T>
bool CrossPromoProviderBase<T>::IsReady() const {
  const auto service = Service();
  if (!service) {
    Log::Error("[Advertisements:CrossPromoProvider] No Cross-Promotion service found.");
    return false;
  }
  if (!currentPlacement_ || currentPlacement_->empty()) return service->IsAdAvailable(Unit());
  return service->IsAdAvailable(Unit(), currentPlacement_);
}

template <class T>
void CrossPromoProviderBase<T>::Prepare(const std::string& placement) {
  const auto service = Service();
  if (!service) {
    Log::Error("[" + ClassName() + ":Prepare] No cross promo service sound, aborting");
    return;
  }
  if (CrossPromoProviderSupport::StartDownloadOnce(System::Type::Of<T>(), service)) service->PrepareQueues();
  if (this->State() == AdState::PreInitialization) SetState(AdState::Preparing);
  Log::Info("[" + ClassName() + ":Prepare] placement : " + placement);
  if (currentPlacement_ && *currentPlacement_ != placement) {
    Log::InfoFormat("[{0}:{1}] CrossPromo Placement changed", ClassName(), "Prepare");
  }
  currentPlacement_ = placement;
  if (IsReady()) {
    GetAndSubscribeAd();
    SetState(currentAd_ ? AdState::Ready : AdState::PrepareFailed);
    return;
  }
  if (!token_) CreateCancellationToken();
  if (!waitTask_ || waitTask_.IsCompleted()) {
    StartWaitTask();
  } else {
    Log::Info("[" + ClassName() + ":" + ClassName() + ":Prepare] Wait for Ad task was not null (still waiting).");
  }
}

template <class T>
void CrossPromoProviderBase<T>::Show(const std::string& placement) {
  if (currentPlacement_ && *currentPlacement_ != placement) {
    Log::InfoFormat("[{0}:{1}] CrossPromo Placement changed : was {2} new {3}", ClassName(), "Show", *currentPlacement_,
                    placement);
  }
  currentPlacement_ = placement;
  Log::InfoFormat("[{0}:{1}] CrossPromo showing ad", ClassName(), "Show");
  currentResult_.reset();
  GetAndSubscribeAd();
  // The tags the selectors gave the provider for this show go to the ad that is shown.
  if (currentAd_) {
    for (const auto& [key, value] : pendingParameters_) currentAd_->AddTrackingParam(key, value);
  }
  pendingParameters_.clear();
  if (!placement.empty()) CurrentResult()->SetPlacement(placement);
  if (currentAd_) {
    SetState(AdState::WillShow);
    try {
      currentAd_->Show();
    } catch (...) {
      // An ad that refuses its show (a disposed one) ends the show as failed rather than
      // leaving the unit waiting for a show that never comes.
      Log::ErrorFormat("[{0}:{1}] The ad refused its show: {2}", ClassName(), "Show", CrossPromoProviderSupport::CurrentMessage());
      if (currentAd_) OnFailedToShowHandler();
    }
  } else {
    Log::Error("[" + ClassName() + ":" + ClassName() + ":Show] No ad to show");
    SetState(AdState::ShowFailed);
  }
}

template <class T>
void CrossPromoProviderBase<T>::AddTrackingParameter(const std::string& key, const std::string& value) {
  if (currentAd_) currentAd_->AddTrackingParam(key, value);
  // A later tag of the same key replaces the earlier one.
  for (auto& [pendingKey, pendingValue] : pendingParameters_) {
    if (pendingKey == key) {
      pendingValue = value;
      return;
    }
  }
  pendingParameters_.emplace_back(key, value);
}

template <class T>
void CrossPromoProviderBase<T>::GetAndSubscribeAd() {
  if (currentAd_) UnsubscribeAd();
  const auto service = Service();
  currentAd_ = service ? service->GetAd(Unit(), currentPlacement_) : nullptr;
  Log::InfoFormat("[{0}] Getting and subscribing ad. New ad exists ? {1}", ClassName(), static_cast<bool>(currentAd_));
  if (!currentAd_) return;
  currentAd_->Shown().Add(this, 1, [this] { OnAdShownHandler(); });
  currentAd_->ShowFailed().Add(this, 2, [this] { OnFailedToShowHandler(); });
  currentAd_->Clicked().Add(this, 3, [this] { OnClickedHandler(); });
  currentAd_->Hidden().Add(this, 4, [this] { OnHiddenHandler(); });
}

template <class T>
void CrossPromoProviderBase<T>::UnsubscribeAd() {
  if (!currentAd_) return;
  currentAd_->Shown().Remove(this, 1);
  currentAd_->ShowFailed().Remove(this, 2);
  currentAd_->Clicked().Remove(this, 3);
  currentAd_->Hidden().Remove(this, 4);
}

template <class T>
void CrossPromoProviderBase<T>::OnAdShownHandler() {
  CurrentResult()->SetWasSuccess(true);
  Log::Info("[" + ClassName() + ":" + ClassName() + ":OnAdShownHandler] ");
  SetState(AdState::Showing);
}

template <class T>
void CrossPromoProviderBase<T>::OnFailedToShowHandler() {
  Log::Info("[" + ClassName() + ":" + ClassName() + ":OnFailedToShowHandler] ");
  const auto result = CurrentResult();
  result->SetWasSuccess(false);
  result->SetErrorDescription("[" + ClassName() + "] Failed to show Ad");
  UnsubscribeAd();
  SetState(AdState::ShowFailed);
  currentResult_.reset();
}

template <class T>
void CrossPromoProviderBase<T>::OnClickedHandler() {
  CurrentResult()->SetWasClicked(true);
  SetState(AdState::Clicked);
}

template <class T>
void CrossPromoProviderBase<T>::OnHiddenHandler() {
  CurrentResult()->SetWasSuccess(true);
  UnsubscribeAd();
  currentAd_.reset();
  SetState(AdState::Finished);
}

template <class T>
void CrossPromoProviderBase<T>::CreateCancellationToken() {
  token_ = std::make_shared<System::Threading::CancellationTokenSource>();
  const std::weak_ptr<System::Threading::CancellationTokenSource> token = token_;
  const auto cancel = [token] {
    if (const auto source = token.lock()) source->Cancel();
  };
  deinitializedHook_ = Core::Deinitialized.Add(cancel);
  if (const auto host = Core::BehaviourHost()) {
    quitHost_ = host;
    quitHook_ = host->ApplicationQuit().Add(cancel);
  }
}

template <class T>
void CrossPromoProviderBase<T>::RemoveCancellationHooks() {
  if (deinitializedHook_) Core::Deinitialized.Remove(deinitializedHook_);
  if (const auto host = quitHost_.lock(); host && quitHook_) host->ApplicationQuit().Remove(quitHook_);
  deinitializedHook_ = quitHook_ = 0;
}

template <class T>
void CrossPromoProviderBase<T>::StartWaitTask() {
  Log::Info("[" + ClassName() + ":" + ClassName() + ":StartWaitTask] Starting task.");
  RunWait(token_->Token(), lifetime_.Token()).Forget();
}

template <class T>
System::Threading::Tasks::Task<void> CrossPromoProviderBase<T>::RunWait(System::Threading::CancellationToken token,
                                                                         System::Threading::CancellationToken lifetime) {
  std::string failure;
  try {
    waitTask_ = WaitForAdReady(token, lifetime);
    const System::Threading::Tasks::Task<void> wait = waitTask_;
    co_await wait;
  } catch (...) {
    failure = CrossPromoProviderSupport::CurrentMessage();
  }
  // The provider is gone: nothing of it may be touched.
  if (lifetime.IsCancellationRequested()) co_return;
  if (!failure.empty()) Log::ErrorFormat("[{0}:{1}] exception: {2}", ClassName(), "StartWaitTask", failure);
  waitTask_ = {};
}

template <class T>
System::Threading::Tasks::Task<void> CrossPromoProviderBase<T>::WaitForAdReady(System::Threading::CancellationToken token,
                                                                                System::Threading::CancellationToken lifetime) {
  using System::Threading::Tasks::Delay;
  // Only the provider's end stops the look at the core; the core's stop does not start it.
  while (!Core::IsInitialized()) {
    co_await Delay(std::chrono::milliseconds(CoreCheckDelayMs), lifetime);
  }
  Log::InfoFormat("[{0}:{1}] Starting wait for ad, state is {2}, isReady={3}", ClassName(), "WaitForAdReady", this->State(),
                  IsReady());
  SetState(AdState::Preparing);
  // The pauses end early at the core's stop, the application's quit and the provider's end.
  const System::Threading::CancellationTokenSource pauses =
      System::Threading::CancellationTokenSource::CreateLinkedTokenSource({token, lifetime});
  bool cancelled = token.IsCancellationRequested();
  for (int pass = 0; !cancelled && !IsReady(); ++pass) {
    if (pass == 1 || pass == 3) Log::Info("[" + ClassName() + ":WaitForAdReady] Waiting for ad.");
    try {
      co_await Delay(std::chrono::milliseconds(RetryDelayMs), pauses.Token());
    } catch (const System::OperationCanceledException&) {
      // The core's stop or the application's quit.
    }
    if (lifetime.IsCancellationRequested()) co_return;
    cancelled = token.IsCancellationRequested();
  }
  if (cancelled) {
    Log::Info("[" + ClassName() + ":WaitForAdReady] Cancellation requested");
    co_return;
  }
  GetAndSubscribeAd();
  if (currentAd_) {
    Log::InfoFormat("[{0}:{1}] WaitForAdReady completed, ad is ready. isReady= {2}", ClassName(), ClassName(), IsReady());
    SetState(AdState::Ready);
  } else {
    SetState(AdState::PrepareFailed);
  }
}

}  // namespace Velmarin::CrossPromo
