#pragma once
// One remote-configuration fetch, shared by every caller that comes while it runs.
//
// - Ready when made; `Start()` moves it to Running in one atomic step (so one operation asks
//   the platform once, whichever thread starts it) and calls the fetch delegate.
// - The first signal completes it: `SignalSuccess(values)` (Success; the task's result is the
//   values, `Succeeded` is raised with them) or `SignalFail()` (Fail; the task's result is an
//   empty map, `Failed` is raised). A later signal is logged and changes nothing, so a late
//   success never turns a failed fetch into a successful one.
// - Log lines: "Created new FirebaseFetchController", "Fetching status change: {0}",
//   "{0} {1}." (class name, signal).

#include <atomic>
#include <functional>

#include "Core/Plenwarter/FirebaseRemoteConfig/FetchStatus.h"
#include "Core/Plenwarter/FirebaseRemoteConfig/IFirebaseRemoteConfig.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/Tasks/TaskCompletionSource.h"

namespace Velmarin::Firebase {

class FirebaseAsyncFetchOperation {
 public:
  using RemoteValues = IFirebaseRemoteConfig::RemoteValues;

  explicit FirebaseAsyncFetchOperation(std::function<void()> fetchDelegate);
  FirebaseAsyncFetchOperation(const FirebaseAsyncFetchOperation&) = delete;
  FirebaseAsyncFetchOperation& operator=(const FirebaseAsyncFetchOperation&) = delete;

  FetchStatus Status() const { return status_.load(); }
  bool IsRunning() const { return Status() == FetchStatus::Running; }
  bool IsCompleted() const {
    const FetchStatus status = Status();
    return status == FetchStatus::Success || status == FetchStatus::Fail;
  }
  System::Event<const RemoteValues&>& Succeeded() { return succeeded_; }
  System::Event<>& Failed() { return failed_; }
  System::Threading::Tasks::Task<RemoteValues> Task() const { return fetchToken.GetTask(); }

  void Start();
  void SignalSuccess(const RemoteValues& values);
  void SignalFail();

 private:
  bool Complete(FetchStatus status, const char* signal);

  std::atomic<FetchStatus> status_{FetchStatus::Ready};
  System::Event<const RemoteValues&> succeeded_;
  System::Event<> failed_;
  System::Threading::Tasks::TaskCompletionSource<RemoteValues> fetchToken;
  std::function<void()> fetchDelegate;
};

}  // namespace Velmarin::Firebase
