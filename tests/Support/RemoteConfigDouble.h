#pragma once
// The remote-configuration back end as a core service that answers when the test says so:
// its initialization (`ReportInitialized`), each fetch (`Answer`, which also keeps the values
// as the loaded configuration, or `FailFetch`). Header only, for test executables that link
// the SDK's service contracts.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/ServicesFacade/Interfaces/Firebase/IFirebaseRemoteConfigService.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"

namespace Velmarin::Testing {

class RemoteConfigDouble : public CoreService, public virtual Firebase::IFirebaseRemoteConfigService {
 public:
  System::Event<>& FirebaseRemoteConfigInitializedSuccessful() override { return initialized_; }
  System::Event<const RemoteValues&>& RemoteConfigLoadingSucceeded() override { return loaded_; }
  System::Event<>& RemoteConfigLoadingFailed() override { return loadingFailed_; }
  System::Event<const RemoteValues&, const std::vector<std::string>&>& RemoteConfigUpdated() override { return updated_; }
  bool IsRemoteConfigInitialized() const override { return remoteInitialized; }
  bool IsRemoteConfigLoaded() const override { return !values_.empty(); }
  bool IsFetching() const override { return static_cast<bool>(success_); }
  RemoteValues RemoteConfig() const override { return values_; }
  void FetchRemoteConfig() override {}
  void FetchRemoteConfig(std::function<void(const RemoteValues&)> success, std::function<void()> fail) override {
    ++fetches;
    success_ = std::move(success);
    fail_ = std::move(fail);
  }
  System::Threading::Tasks::Task<RemoteValues> FetchRemoteConfigAsync() override { return asyncFetch_.GetTask(); }

  // The back end reports its initialization.
  void ReportInitialized() {
    remoteInitialized = true;
    initialized_.Invoke();
  }
  void Answer(RemoteValues values) {
    values_ = std::move(values);
    fail_ = nullptr;
    if (auto success = std::exchange(success_, nullptr)) success(values_);
  }
  void FailFetch() {
    success_ = nullptr;
    if (auto fail = std::exchange(fail_, nullptr)) fail();
  }
  std::size_t InitializedListeners() const { return initialized_.Count(); }

  int fetches = 0;
  bool remoteInitialized = false;

 protected:
  void Initialize() override {}
  void Deinitialize() override {}

 private:
  System::Threading::Tasks::TaskCompletionSource<RemoteValues> asyncFetch_;
  System::Event<> initialized_;
  System::Event<const RemoteValues&> loaded_;
  System::Event<> loadingFailed_;
  System::Event<const RemoteValues&, const std::vector<std::string>&> updated_;
  std::function<void(const RemoteValues&)> success_;
  std::function<void()> fail_;
  RemoteValues values_;
};

}  // namespace Velmarin::Testing
