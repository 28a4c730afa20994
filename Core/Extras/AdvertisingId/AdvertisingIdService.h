#pragma once
// The advertising-identifier service (IAdvertisingIdService), platform-neutral part: one
// platform request at a time, shared by every caller that asks while it is pending, and the
// last answer whose status differed from the one before (for GetCachedConsentStatus).
//
// - `GetAdvertisingIdInfoAsync()`: joins the pending request or starts one
//   (`FetchAdvertisingIdInfo`, the platform part). Every call made while none is pending asks
//   the platform again. A request the platform leaves unanswered for `RequestTimeout` (real
//   time) completes with an answer of status Unknown and an error text; a later answer then
//   only updates the cache.
// - `OnAdvertisingIdInfoReceived(info)`: the platform part's answer, from any thread: caches
//   it when the status changed (and raises `ConsentStatusChanged` with the new status, on
//   that thread), then completes the pending request. Callers that await on the main thread
//   resume on the main thread.
//
// The request state and the cache are guarded by one lock, so starting a request (main
// thread) and completing it (a Java thread) exclude each other. The identifier is written
// to the log only masked (`MaskIdentifier`).

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/AdvertisingId/IAdvertisingIdService.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"
#include "Platform/Runtime/Threading/CancellationTokenSource.h"

namespace Velmarin::AdvertisingId {

class AdvertisingIdService : public CoreService, public virtual IAdvertisingIdService {
 public:
  static constexpr std::chrono::seconds RequestTimeout{30};
  static constexpr const char* TimeoutError = "The advertising identifier was not received in time.";

  ~AdvertisingIdService() override;

  System::Event<Privacy::ConsentStatus>& ConsentStatusChanged() override { return consentStatusChanged_; }
  System::Threading::Tasks::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() override;
  Privacy::ConsentStatus GetCachedConsentStatus() const override;

  void OnAdvertisingIdInfoReceived(const AdvertisingIdInfo& info);

  // The identifier as the log shows it: its last four characters after "****"; empty for
  // none.
  static std::string MaskIdentifier(const std::optional<std::string>& id);

 protected:
  AdvertisingIdService() = default;

  // Starts a platform request; its answer comes to OnAdvertisingIdInfoReceived.
  virtual void FetchAdvertisingIdInfo() = 0;

  void Initialize() override {}
  void Deinitialize() override {}

  std::string ClassName() const;

 private:
  System::Threading::Tasks::Task<void> TimeOutAsync(std::uint64_t request, System::Threading::CancellationToken token);

  mutable std::mutex mutex_;
  bool awaitingNativeResponse_ = false;
  std::uint64_t request_ = 0;
  std::optional<System::Threading::Tasks::TaskCompletionSource<AdvertisingIdInfo>> taskCompletionSource_;
  std::shared_ptr<const AdvertisingIdInfo> cachedAdvertisingIdInfo_;
  System::Event<Privacy::ConsentStatus> consentStatusChanged_;
  System::Threading::CancellationTokenSource lifetime_;
};

}  // namespace Velmarin::AdvertisingId
