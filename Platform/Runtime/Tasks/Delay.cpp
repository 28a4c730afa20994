/*
 * Turns a scheduler callback and an optional cancellation token into a task that ends at most
 * once. Delay settles the cases that need no timer; Start creates the state, registers with the
 * token and then schedules. Elapsing, cancelling and losing the callback race to claim the state,
 * and the first decides the outcome. The mutex guards timer_ and registration_, which Start fills
 * in while the delay may already be ending, so it rechecks the claim before storing either.
 */
#include "Platform/Runtime/Tasks/Delay.h"

#include <memory>
#include <mutex>
#include <utility>

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/TaskState.h"

namespace System::Threading::Tasks {

namespace {

// One pending delay. The scheduler's callback is its one source: running it completes the
// delay; destroying it unrun (scheduler gone) abandons, and so cancels, the delay.
class DelayState final : public Detail::CompletionState<void> {
 public:
  static Task<void> Start(const std::shared_ptr<ITimerScheduler>& scheduler, double seconds,
                          const CancellationToken& token) {
    auto* state = new DelayState(scheduler);
    Task<void> task(state);
    if (token.CanBeCanceled()) {
      // A token cancelled meanwhile runs the callback inside Register: the delay is then
      // cancelled before a timer exists.
      auto registration = token.Register([cancel = task] { static_cast<DelayState*>(cancel.State())->OnCanceled(); });
      std::lock_guard lock(state->mutex_);
      if (state->IsClaimed()) return task;
      state->registration_ = std::move(registration);
    }
    // This reference and source belong to the SourceRef in the callback below, which adopts them
    // without counting again.
    state->AddRef();
    state->AddSource();
    const auto timer = scheduler->Schedule(seconds, [source = SourceRef(state)] { source.state->OnElapsed(); });
    bool cancelTimer = false;
    {
      // OnCanceled claims first and reads timer_ under this lock afterwards. Either it finds the
      // id stored here, or it finds 0 and this block sees the claim, so one side cancels the timer
      // in both orders.
      std::lock_guard lock(state->mutex_);
      if (state->IsClaimed()) {
        cancelTimer = true;  // cancelled while being scheduled
      } else {
        state->timer_ = timer;
      }
    }
    if (cancelTimer) scheduler->Cancel(timer);
    return task;
  }

 private:
  // Holds one reference and one source of the state; the scheduler keeps it in its callback.
  struct SourceRef {
    explicit SourceRef(DelayState* adopted) noexcept : state(adopted) {}
    SourceRef(const SourceRef& other) noexcept : state(other.state) {
      state->AddRef();
      state->AddSource();
    }
    SourceRef& operator=(const SourceRef&) = delete;
    ~SourceRef() {
      // The source goes first: Release may free the state that ReleaseSource still uses.
      state->ReleaseSource();
      state->Release();
    }
    DelayState* state;
  };

  explicit DelayState(const std::shared_ptr<ITimerScheduler>& scheduler) noexcept
      : CompletionState<void>(&Delete, &OnAbandoned), scheduler_(scheduler) {}
  ~DelayState() = default;
  static void Delete(TaskStateBase* state) noexcept { delete static_cast<DelayState*>(state); }

  void OnElapsed() noexcept {
    if (TrySetResult()) DropRegistration();
  }

  void OnCanceled() noexcept {
    if (!TrySetCanceled(Detail::NewTaskCanceled())) return;
    ITimerScheduler::TimerId timer = 0;
    {
      std::lock_guard lock(mutex_);
      timer = std::exchange(timer_, 0);
    }
    if (timer == 0) return;
    if (auto scheduler = scheduler_.lock()) scheduler->Cancel(timer);
  }

  static void OnAbandoned(CompletionState<void>* abandoned) noexcept {
    auto* self = static_cast<DelayState*>(abandoned);
    if (self->TrySetCanceled(Detail::NewTaskCanceled())) self->DropRegistration();
  }

  void DropRegistration() noexcept {
    CancellationTokenRegistration registration;
    std::lock_guard lock(mutex_);
    registration = std::move(registration_);
    // Unregistered when `registration` goes, after the lock.
  }

  std::mutex mutex_;
  // Weak, because the scheduler's callback holds this state: a strong pointer would close a cycle
  // while the timer is pending.
  std::weak_ptr<ITimerScheduler> scheduler_;
  // 0 until Start stores an id, and again once OnCanceled has taken it.
  ITimerScheduler::TimerId timer_ = 0;
  CancellationTokenRegistration registration_;
};

}  // namespace

Task<void> Delay(std::chrono::duration<double> delay, CancellationToken token, TimeBase timeBase) {
  const double seconds = delay.count();
  // Negated so that NaN, which fails the comparison, is refused like -1.0; both throw at the call,
  // not through the task.
  if (!(seconds >= 0.0)) throw ArgumentOutOfRangeException("delay", "The value needs to be a non-negative time.");
  // Comes before the zero test, so a zero delay with a cancelled token is cancelled. Neither case
  // needs a scheduler.
  if (token.IsCancellationRequested()) return FromCanceled();
  if (seconds == 0.0) return CompletedTask();
  auto scheduler = Timers::Get(timeBase);
  if (!scheduler) {
    return FromException(std::make_exception_ptr(InvalidOperationException(
        timeBase == TimeBase::Scaled ? "No timer scheduler is installed for scaled time."
                                     : "No timer scheduler is installed for real time.")));
  }
  return DelayState::Start(scheduler, seconds, token);
}

Task<void> Delay(std::chrono::duration<double> delay, TimeBase timeBase, CancellationToken token) {
  return Delay(delay, std::move(token), timeBase);
}

}  // namespace System::Threading::Tasks
