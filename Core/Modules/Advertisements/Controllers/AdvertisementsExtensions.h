#pragma once
// Preparing one provider and waiting for its outcome, with the unit's time-out.
//
//   auto ready = co_await AdvertisementsExtensions::PrepareAsync(provider, placement, token);
//   if (ready) ...                      // the provider, ready; null when it did not get there
//
// PrepareAsync completes with the provider once it is ready, or with null when it is not:
// - a null provider gives null and a ready one gives itself at once, without preparing;
// - otherwise it listens to the provider's reports, calls `Prepare(placement)` and waits for
//   the first report other than Preparing, for `timeoutPrepareAfterMs` (default 10000 ms, real
//   time) or for the token, whichever comes first. Ready (or any report while the provider
//   says it is ready) gives the provider; any other report gives null at once. At the
//   time-out the provider counts if it is ready at that moment. A cancelled token gives null.
// - an exception of the provider's `Prepare` or of the report handling is logged and thrown
//   to the caller (unless an outcome was there before).
// - the listener is removed whatever the outcome; reports may come on any thread (the
//   caller resumes on the main thread).

#include <memory>
#include <string>
#include <utility>

#include "Core/Modules/Advertisements/Controllers/IAdUnitControllerHost.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdUnitProvider.h"
#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/Delay.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"
#include "Platform/Runtime/Tasks/WhenAny.h"
#include "Platform/Runtime/Threading/CancellationToken.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"

namespace Velmarin::Advertisements {

class AdvertisementsExtensions {
 public:
  AdvertisementsExtensions() = delete;

  template <class T>
  using ProviderPtr = std::shared_ptr<IAdUnitProvider<T>>;

  template <class T>
  static System::Threading::Tasks::Task<ProviderPtr<T>> PrepareAsync(ProviderPtr<T> provider, std::string placement,
                                                                     System::Threading::CancellationToken cancellationToken);
  // The same with a token that is never cancelled.
  template <class T>
  static System::Threading::Tasks::Task<ProviderPtr<T>> PrepareAsync(ProviderPtr<T> provider, std::string placement) {
    return PrepareAsync<T>(std::move(provider), std::move(placement), System::Threading::CancellationToken::None());
  }

  // "(time={0:F2}s)" with the real time since start in seconds: the stamp of the preparation
  // lines.
  static std::string TimeSinceStartup();

  // The time-out of the latest preparation, in milliseconds (10000 before the first).
  static int TimeoutDelay();

 private:
  // Reads `timeoutPrepareAfterMs` from the host (the default without one; a negative value is
  // refused with an error line) into the time-out of the next preparation.
  static int LoadTimeoutDelay();
  static void LogException(const char* where);
};

template <class T>
System::Threading::Tasks::Task<AdvertisementsExtensions::ProviderPtr<T>> AdvertisementsExtensions::PrepareAsync(
    ProviderPtr<T> provider, std::string placement, System::Threading::CancellationToken cancellationToken) {
  using namespace System::Threading;
  using namespace System::Threading::Tasks;
  if (!provider) co_return nullptr;
  if (provider->IsReady()) co_return provider;

  const int timeoutDelay = LoadTimeoutDelay();
  const std::string providerName(provider->GetType().Name());
  const std::string resultName(System::Type::Of<T>().Name());

  // The outcome and the listener's identity. The listener holds the state, not the provider's
  // list: removing it ends the cycle.
  struct Wait {
    TaskCompletionSource<ProviderPtr<T>> outcome;
  };
  const auto wait = std::make_shared<Wait>();
  const std::weak_ptr<IAdUnitProvider<T>> weakProvider = provider;
  Log::InfoFormat("[Advertisements:{0}] Calling Prepare on {1} {2}", "PrepareAsync", providerName, TimeSinceStartup());

  auto onStateChanged = [wait, weakProvider, cancellationToken, providerName, resultName](AdState state) {
    if (state == AdState::Preparing) return;
    try {
      const auto reporting = weakProvider.lock();
      if (reporting) reporting->StateChanged().Remove(wait.get(), 0);
      if (cancellationToken.IsCancellationRequested()) {
        Log::InfoFormat("[Advertisements:{0}] Cancellation requested {1}, provider: {2}", "OnProviderStateChanged",
                        resultName, providerName);
        wait->outcome.TrySetResult(nullptr);
      } else if (state == AdState::Ready || (reporting && reporting->IsReady())) {
        Log::InfoFormat("[Advertisements:{0}] Prepare SUCCESS for {1}, provider: {2} is ready {3}", "PrepareAsync",
                        resultName, providerName, TimeSinceStartup());
        wait->outcome.TrySetResult(reporting);
      } else if (state == AdState::PrepareFailed) {
        Log::InfoFormat("[Advertisements:{0}] Prepare FAILED out for {1}, state:{2} {3}.", "PrepareAsync",
                        providerName, state, TimeSinceStartup());
        wait->outcome.TrySetResult(nullptr);
      } else {
        Log::InfoFormat(
            "[Advertisements:{0}] Prepare FAILED - didn't result with provider {1}  being ready, state:{2}, "
            "returning null {3}.",
            "PrepareAsync", providerName, state, TimeSinceStartup());
        wait->outcome.TrySetResult(nullptr);
      }
    } catch (...) {
      LogException("[AdvertisementsExtensions:OnProviderStateChanged] Exception in OnProviderStateChanged: ");
      wait->outcome.TrySetException(std::current_exception());
    }
  };

  // Whatever the outcome, the listener leaves the provider.
  struct Unsubscribe {
    std::shared_ptr<IAdUnitProvider<T>> provider;
    const void* identity;
    ~Unsubscribe() { provider->StateChanged().Remove(identity, 0); }
  } unsubscribe{provider, wait.get()};

  ProviderPtr<T> answer;
  std::exception_ptr failure;
  try {
    provider->StateChanged().Add(wait.get(), 0, onStateChanged);
    provider->Prepare(placement);
    // The delay has a source of its own, so that it is dropped once the outcome is there.
    CancellationTokenSource delaySource = CancellationTokenSource::CreateLinkedTokenSource({cancellationToken});
    Task<void> delay = Delay(std::chrono::milliseconds(timeoutDelay), delaySource.Token());
    Task<ProviderPtr<T>> outcome = wait->outcome.GetTask();
    const std::size_t first = co_await WhenAny(outcome, delay);
    delaySource.Cancel();
    if (cancellationToken.IsCancellationRequested()) {
      Log::InfoFormat("[Advertisements:{0}] Cancellation requested  {1}, provider: {2} {3}", "PrepareAsync", resultName,
                      providerName, TimeSinceStartup());
      answer = nullptr;
    } else if (first == 1) {
      if (provider->IsReady()) {
        answer = provider;
      } else {
        Log::InfoFormat("[Advertisements:{0}] Prepare TIMEOUT after {4} for {1}, provider: {2} {3}", "PrepareAsync",
                        resultName, providerName, TimeSinceStartup(), timeoutDelay);
        answer = nullptr;
      }
    } else {
      answer = co_await outcome;
    }
  } catch (...) {
    LogException("[Advertisements:PrepareAsync] Exception in PrepareAsync: ");
    failure = std::current_exception();
  }
  if (failure) {
    // The exception becomes the outcome unless one was there before.
    wait->outcome.TrySetException(failure);
    Task<ProviderPtr<T>> outcome = wait->outcome.GetTask();
    co_return co_await outcome;
  }
  co_return answer;
}

}  // namespace Velmarin::Advertisements
