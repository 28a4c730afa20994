/*
 * Hands out the advertising identifier's information as a task, with one native request in flight
 * at a time. GetAdvertisingIdInfoAsync records the request and starts the fetch; the task is then
 * completed by OnAdvertisingIdInfoReceived or by TimeOutAsync, whichever takes the stored source
 * first. The source, the waiting flag, the request number and the cached answer are shared under
 * `mutex_`, while tasks are completed and listeners called outside it.
 */
#include "Core/Extras/AdvertisingId/AdvertisingIdService.h"

#include <exception>
#include <utility>

#include "Core/Modules/Logger/Log.h"
#include "Platform/Runtime/Tasks/Delay.h"

namespace Velmarin::AdvertisingId {

using Privacy::ConsentStatus;
using System::Threading::CancellationToken;
using System::Threading::Tasks::Task;
using System::Threading::Tasks::TaskCompletionSource;

// Cancels the token given to the timeout delays, because the code after such a delay uses members
// of this object.
AdvertisingIdService::~AdvertisingIdService() { lifetime_.Cancel(); }

std::string AdvertisingIdService::ClassName() const { return std::string(GetType().Name()); }

// "abcdef12" becomes "****ef12". Identifiers of four characters or fewer show only the stars,
// since their last four would be the whole value.
std::string AdvertisingIdService::MaskIdentifier(const std::optional<std::string>& id) {
  if (!id || id->empty()) return {};
  return "****" + (id->size() > 4 ? id->substr(id->size() - 4) : std::string());
}

Task<AdvertisingIdInfo> AdvertisingIdService::GetAdvertisingIdInfoAsync() {
  Log::InfoFormat("{0}::GetAdvertisingIdInfo", ClassName());
  TaskCompletionSource<AdvertisingIdInfo> source;
  std::uint64_t request = 0;
  {
    std::lock_guard lock(mutex_);
    // A caller that arrives during a request shares its task and starts no second fetch.
    if (awaitingNativeResponse_ && taskCompletionSource_) return taskCompletionSource_->GetTask();
    awaitingNativeResponse_ = true;
    taskCompletionSource_ = source;
    request = ++request_;
  }
  try {
    // Called without the lock, since an answer delivered inside this call takes `mutex_` itself.
    FetchAdvertisingIdInfo();
  } catch (...) {
    {
      std::lock_guard lock(mutex_);
      // A newer request may have started meanwhile, and its state must not be cleared.
      if (request_ == request) {
        awaitingNativeResponse_ = false;
        taskCompletionSource_.reset();
      }
    }
    source.TrySetException(std::current_exception());
    return source.GetTask();
  }
  TimeOutAsync(request, lifetime_.Token()).Forget();
  return source.GetTask();
}

Task<void> AdvertisingIdService::TimeOutAsync(std::uint64_t request, CancellationToken token) {
  co_await System::Threading::Tasks::Delay(RequestTimeout, token);
  std::optional<TaskCompletionSource<AdvertisingIdInfo>> pending;
  {
    std::lock_guard lock(mutex_);
    // The number stops an old timer from ending a later request: if request 1 was answered and
    // request 2 is waiting, timer 1 sees 2 and leaves.
    if (!awaitingNativeResponse_ || request_ != request) co_return;
    pending = std::move(taskCompletionSource_);
    taskCompletionSource_.reset();
    awaitingNativeResponse_ = false;
  }
  Log::WarningFormat("{0}::GetAdvertisingIdInfo {1}", ClassName(), TimeoutError);
  AdvertisingIdInfo timedOut;
  timedOut.SetIsSupported(true);
  timedOut.SetConsentStatus(ConsentStatus::Unknown);
  // A timeout is a normal result with an error message, not an exception, and it leaves the cached
  // answer alone.
  timedOut.SetErrorMessage(std::string(TimeoutError));
  pending->TrySetResult(std::move(timedOut));
}

void AdvertisingIdService::OnAdvertisingIdInfoReceived(const AdvertisingIdInfo& info) {
  Log::InfoFormat("{0}::OnAdvertisingIdInfoReceived AdvertisingIdInfo.ConsentStatus: {1} AdvertisingIdInfo.Id: {2}",
                  ClassName(), info.ConsentStatus(), MaskIdentifier(info.Id()));
  bool changed = false;
  std::optional<TaskCompletionSource<AdvertisingIdInfo>> pending;
  {
    std::lock_guard lock(mutex_);
    if (!cachedAdvertisingIdInfo_ || cachedAdvertisingIdInfo_->ConsentStatus() != info.ConsentStatus()) {
      cachedAdvertisingIdInfo_ = std::make_shared<const AdvertisingIdInfo>(info);
      changed = true;
    }
    // An answer that comes after the timeout still reaches the cache check above, but has no task
    // left to complete.
    if (awaitingNativeResponse_) {
      pending = std::move(taskCompletionSource_);
      taskCompletionSource_.reset();
      awaitingNativeResponse_ = false;
    }
  }
  // Listeners run before the waiting task completes, and with the lock released, so they can call
  // GetCachedConsentStatus.
  if (changed) consentStatusChanged_.Invoke(info.ConsentStatus());
  if (pending) pending->TrySetResult(info);
}

ConsentStatus AdvertisingIdService::GetCachedConsentStatus() const {
  std::lock_guard lock(mutex_);
  return cachedAdvertisingIdInfo_ ? cachedAdvertisingIdInfo_->ConsentStatus() : ConsentStatus::Unknown;
}

}  // namespace Velmarin::AdvertisingId
