#pragma once
// The remote-configuration back end independent of any platform: the values held, at most one
// fetch at a time shared by every caller that comes while it runs, and the answers of a
// platform proxy (`TProxy`, an INativeProxy<TFetchData>) turned into the contract's flags and
// events. A platform back end supplies `OnInitialize` (start the platform side),
// `NativeFetchCall` (ask it to fetch) and `ParseDataFromResult` (take its answer into the
// values).
//
// - `FetchRemoteConfig(success, fail)` ("{0} {1}." with "FetchRemoteConfig"): joins the
//   current fetch or makes a new one; each callback of a call runs at most once, on the main
//   thread, with a copy of the values; the fetch itself is started on the thread pool.
// - `FetchRemoteConfigAsync()`: the current fetch's task (started here when it was not
//   running): the values, or an empty map when the fetch failed.
// - `FetchRemoteConfig()`: a fetch whose outcome is told by `RemoteConfigLoadingSucceeded`
//   (with the values) or `RemoteConfigLoadingFailed`, decided by that fetch's own result.
// - Platform answers (on the main thread): `OnFetchSucceeded(data)` succeeds the current
//   fetch when `ParseDataFromResult(data)` is true, else fails it; `OnFetchFailed(error)` fails
//   it (the error logged); `OnInitializeSucceeded()` sets both flags and raises
//   `FirebaseRemoteConfigInitializedSuccessful`; a back end that changed the values on the
//   platform's push calls `OnFirebaseRemoteConfigUpdate(keys)`.
// - `Initialize()`: nothing when initialized; otherwise a new proxy, built with this engine,
//   and `OnInitialize(proxy)`. `Deinitialize()` clears both flags and calls `OnDeinitialize()`;
//   the values and the current fetch stay.
//
// The values are guarded by a lock: they change on the main thread and are copied out to any
// thread (subclasses reach them with `WithValues`). Nothing throws to callers.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Logger/Log.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/FirebaseAsyncFetchOperation.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/IFirebaseFetchCallbacksHandler.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/IFirebaseRemoteConfig.h"
#include "Platform/Runtime/Tasks/Task.h"
#include "Platform/Runtime/ThreadPool.h"

namespace Velmarin::Firebase {

template <class TFetchData, class TProxy>
class NativeFirebaseRemoteConfig : public virtual IFirebaseRemoteConfig,
                                   public virtual IFirebaseFetchCallbacksHandler<TFetchData>,
                                   public std::enable_shared_from_this<NativeFirebaseRemoteConfig<TFetchData, TProxy>> {
 public:
  using RemoteValues = IFirebaseRemoteConfig::RemoteValues;

  ~NativeFirebaseRemoteConfig() override = default;

  System::Event<>& FirebaseRemoteConfigInitializedSuccessful() override { return initializedSuccessful_; }
  System::Event<const RemoteValues&>& RemoteConfigLoadingSucceeded() override { return loadingSucceeded_; }
  System::Event<>& RemoteConfigLoadingFailed() override { return loadingFailed_; }
  System::Event<const RemoteValues&, const std::vector<std::string>&>& RemoteConfigUpdated() override { return updated_; }

  bool IsRemoteConfigInitialized() const override { return isRemoteConfigInitialized_; }
  bool IsRemoteConfigLoaded() const override {
    std::lock_guard lock(valuesMutex_);
    return !remoteConfig_.empty();
  }
  bool IsInitialized() const override { return isInitialized_; }
  bool IsFetching() const override {
    std::lock_guard lock(operationMutex_);
    return asyncFetchOperation && !asyncFetchOperation->IsCompleted();
  }
  RemoteValues RemoteConfig() const override {
    std::lock_guard lock(valuesMutex_);
    return remoteConfig_;
  }

  void FetchRemoteConfig(std::function<void(const RemoteValues&)> successCallback, std::function<void()> failCallback) override {
    LogStep("FetchRemoteConfig");
    const auto operation = PrepareFetchOperation();
    auto called = std::make_shared<std::atomic<bool>>(false);
    operation->Succeeded().Add([successCallback = std::move(successCallback), called](const RemoteValues& values) {
      if (!called->exchange(true) && successCallback) successCallback(values);
    });
    operation->Failed().Add([failCallback = std::move(failCallback), called] {
      if (!called->exchange(true) && failCallback) failCallback();
    });
    if (!operation->IsRunning()) StartOnPool();
  }

  System::Threading::Tasks::Task<RemoteValues> FetchRemoteConfigAsync() override {
    const auto operation = PrepareFetchOperation();
    if (!operation->IsRunning()) {
      LogStep("FetchRemoteConfigAsync");
      operation->Start();
    }
    return operation->Task();
  }

  void FetchRemoteConfig() override {
    LogStep("FetchRemoteConfig");
    const std::weak_ptr<NativeFirebaseRemoteConfig> weak = this->weak_from_this();
    System::Threading::ThreadPool::QueueUserWorkItem([weak] {
      if (const auto self = weak.lock()) ReportLoading(weak, self->FetchRemoteConfigAsync()).Forget();
    });
  }

  void Initialize() override {
    if (isInitialized_) return;
    auto proxy = std::make_shared<TProxy>();
    proxy->Build(std::weak_ptr<IFirebaseFetchCallbacksHandler<TFetchData>>(this->shared_from_this()));
    proxy_ = proxy;
    OnInitialize(proxy);
  }

  void Deinitialize() override {
    isRemoteConfigInitialized_ = false;
    isInitialized_ = false;
    OnDeinitialize();
  }

  void OnInitializeSucceeded() override {
    LogStep("OnInitializeSucceeded");
    isRemoteConfigInitialized_ = true;
    isInitialized_ = true;
    initializedSuccessful_.Invoke();
  }

  void OnFetchSucceeded(const TFetchData& fetchData) override {
    LogStep("OnFetchSucceeded");
    const bool parsed = ParseDataFromResult(fetchData);
    const auto operation = CurrentOperation();
    if (!operation) return;
    if (parsed) {
      operation->SignalSuccess(RemoteConfig());
    } else {
      operation->SignalFail();
    }
  }

  void OnFetchFailed(const std::string& error) override {
    Log::ErrorFormat("{0} {1}.", ClassName(), std::string("OnFetchFailed"));
    if (!error.empty()) Log::Error(error);
    if (const auto operation = CurrentOperation()) operation->SignalFail();
  }

  void OnValuesUpdated(const TFetchData&) override {}

  // The current fetch (none before the first).
  std::shared_ptr<FirebaseAsyncFetchOperation> CurrentOperation() const {
    std::lock_guard lock(operationMutex_);
    return asyncFetchOperation;
  }

 protected:
  NativeFirebaseRemoteConfig() = default;

  virtual void OnInitialize(const std::shared_ptr<TProxy>&) { OnInitializeSucceeded(); }
  virtual void OnDeinitialize() {}
  virtual bool ParseDataFromResult(const TFetchData& fetchData) = 0;
  virtual void NativeFetchCall() = 0;

  // Runs `f` with the values under their lock (do not call out of it).
  template <class F>
  decltype(auto) WithValues(F&& f) {
    std::lock_guard lock(valuesMutex_);
    return std::forward<F>(f)(remoteConfig_);
  }

  // After a platform push changed the values: "{0} {1}." and `RemoteConfigUpdated`.
  void OnFirebaseRemoteConfigUpdate(const std::vector<std::string>& changedKeys) {
    LogStep("OnFirebaseRemoteConfigUpdate");
    updated_.Invoke(RemoteConfig(), changedKeys);
  }

  std::string ClassName() const { return std::string(this->GetType().Name()); }
  void LogStep(const char* step) const { Log::InfoFormat("{0} {1}.", ClassName(), std::string(step)); }

 private:
  std::shared_ptr<FirebaseAsyncFetchOperation> PrepareFetchOperation() {
    std::lock_guard lock(operationMutex_);
    if (asyncFetchOperation && !asyncFetchOperation->IsCompleted()) return asyncFetchOperation;
    const std::weak_ptr<NativeFirebaseRemoteConfig> weak = this->weak_from_this();
    asyncFetchOperation = std::make_shared<FirebaseAsyncFetchOperation>([weak] {
      if (const auto self = weak.lock()) self->NativeFetchCall();
    });
    return asyncFetchOperation;
  }

  void StartOnPool() {
    const std::weak_ptr<NativeFirebaseRemoteConfig> weak = this->weak_from_this();
    System::Threading::ThreadPool::QueueUserWorkItem([weak] {
      if (const auto self = weak.lock()) self->FetchRemoteConfigAsync().Forget();
    });
  }

  static System::Threading::Tasks::Task<void> ReportLoading(std::weak_ptr<NativeFirebaseRemoteConfig> weak,
                                                             System::Threading::Tasks::Task<RemoteValues> fetch) {
    const RemoteValues values = co_await fetch;
    const auto self = weak.lock();
    if (!self) co_return;
    if (!values.empty()) {
      self->LogStep("OnFirebaseRemoteConfigFetchSuccessful");
      self->loadingSucceeded_.Invoke(values);
    } else {
      self->LogStep("OnFirebaseRemoteConfigFetchFailed");
      self->loadingFailed_.Invoke();
    }
  }

  System::Event<> initializedSuccessful_;
  System::Event<const RemoteValues&> loadingSucceeded_;
  System::Event<> loadingFailed_;
  System::Event<const RemoteValues&, const std::vector<std::string>&> updated_;
  std::atomic<bool> isRemoteConfigInitialized_{false};
  std::atomic<bool> isInitialized_{false};
  mutable std::mutex valuesMutex_;
  RemoteValues remoteConfig_;
  mutable std::mutex operationMutex_;
  std::shared_ptr<FirebaseAsyncFetchOperation> asyncFetchOperation;
  std::shared_ptr<TProxy> proxy_;
};

}  // namespace Velmarin::Firebase
