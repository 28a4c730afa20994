/*
 * Drives one fetch from Ready to its single end, with status_ as the only arbiter between threads.
 * Start() and both signals change it by compare-and-exchange, and just the winner goes on to call
 * the delegate or to set the task's result and raise the event.
 */
#include "Core/Plenwarter/FirebaseRemoteConfig/FirebaseAsyncFetchOperation.h"

#include <utility>

#include "Core/Modules/Logger/Log.h"

namespace Velmarin::Firebase {

namespace {
constexpr const char* ClassName = "FirebaseAsyncFetchOperation";
}

FirebaseAsyncFetchOperation::FirebaseAsyncFetchOperation(std::function<void()> fetchDelegate)
    : fetchDelegate(std::move(fetchDelegate)) {
  Log::Info("Created new FirebaseFetchController");
}

void FirebaseAsyncFetchOperation::Start() {
  FetchStatus expected = FetchStatus::Ready;
  if (!status_.compare_exchange_strong(expected, FetchStatus::Running)) return;
  Log::InfoFormat("Fetching status change: {0}", FetchStatus::Running);
  if (fetchDelegate) fetchDelegate();
}

bool FirebaseAsyncFetchOperation::Complete(FetchStatus status, const char* signal) {
  Log::InfoFormat("{0} {1}.", ClassName, signal);
  FetchStatus current = status_.load();
  while (current == FetchStatus::Ready || current == FetchStatus::Running) {
    // A failed exchange, which may be spurious, reloads current, so the loop retries or leaves
    // once another signal has won.
    if (status_.compare_exchange_weak(current, status)) {
      Log::InfoFormat("Fetching status change: {0}", status);
      return true;
    }
  }
  Log::WarningFormat("{0} {1}: the fetch had already ended with {2}; the signal is ignored.", ClassName, signal, current);
  return false;
}

void FirebaseAsyncFetchOperation::SignalSuccess(const RemoteValues& values) {
  if (!Complete(FetchStatus::Success, "SignalSuccess")) return;
  // The status is already final here, so code resumed by the task sees IsCompleted() as true.
  if (fetchToken.TrySetResult(values)) succeeded_.Invoke(values);
}

void FirebaseAsyncFetchOperation::SignalFail() {
  if (!Complete(FetchStatus::Fail, "SignalFail")) return;
  if (fetchToken.TrySetResult(RemoteValues{})) failed_.Invoke();
}

}  // namespace Velmarin::Firebase
