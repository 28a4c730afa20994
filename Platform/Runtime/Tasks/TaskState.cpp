#include "Platform/Runtime/Tasks/TaskState.h"

#include "Platform/Runtime/Exception.h"
#include "Platform/Runtime/Tasks/DetachedTask.h"
#include "Platform/Runtime/Threading/SynchronizationContext.h"

namespace System::Threading::Tasks::Detail {

namespace {

// The coroutines a thread is about to resume, first in, first out; linked through the
// waiter records themselves, so queueing allocates nothing.
struct ResumeLoop {
  Continuation* head = nullptr;
  Continuation* tail = nullptr;
  // Where the stack stood when the loop started.
  const char* stackTop = nullptr;

  void Push(Continuation* node) noexcept {
    node->next = nullptr;
    if (tail) {
      tail->next = node;
    } else {
      head = node;
    }
    tail = node;
  }
};

thread_local ResumeLoop* activeLoop = nullptr;

void Resume(std::coroutine_handle<> handle) noexcept {
  try {
    handle.resume();
  } catch (...) {
    // Task coroutines keep their exceptions; only a foreign coroutine type lets one out here.
    DetachedTask::Report(std::current_exception());
  }
}

// Stack that eagerly started coroutine bodies may use, nested inside one another, before a
// new body is queued on the loop instead (well within the smallest thread stack in use).
constexpr std::ptrdiff_t InlineStartStack = 256 * 1024;

// States whose destruction waits for the outermost Destroy on this thread, linked through
// their (no longer used) waiter-list field.
thread_local bool destroying = false;
thread_local TaskStateBase* pendingDestroys = nullptr;

[[gnu::noinline]] void Run(ResumeLoop& loop, std::coroutine_handle<> first) noexcept {
  loop.stackTop = static_cast<const char*>(__builtin_frame_address(0));
  ResumeLoop* outer = activeLoop;
  activeLoop = &loop;
  if (first) Resume(first);
  while (loop.head) {
    Continuation* node = loop.head;
    loop.head = node->next;
    if (!loop.head) loop.tail = nullptr;
    // The record lives in the coroutine's frame: read before the frame runs on.
    Resume(node->handle);
  }
  activeLoop = outer;
}

}  // namespace

void ResumeNow(std::coroutine_handle<> handle) noexcept {
  ResumeLoop loop;
  Run(loop, handle);
}

bool MayStartInline() noexcept {
  const ResumeLoop* loop = activeLoop;
  if (!loop) return false;
  const auto* here = static_cast<const char*>(__builtin_frame_address(0));
  return loop->stackTop - here < InlineStartStack;
}

void StartBody(std::coroutine_handle<> body, Continuation& start) noexcept {
  if (ResumeLoop* loop = activeLoop) {
    start.handle = body;
    start.callback = nullptr;
    loop->Push(&start);
  } else {
    ResumeNow(body);
  }
}

void TaskStateBase::Destroy(TaskStateBase* state) noexcept {
  if (destroying) {
    state->head_.store(pendingDestroys, std::memory_order_relaxed);
    pendingDestroys = state;
    return;
  }
  destroying = true;
  state->destroy_(state);
  while (TaskStateBase* next = pendingDestroys) {
    pendingDestroys = static_cast<TaskStateBase*>(next->head_.load(std::memory_order_relaxed));
    next->destroy_(next);
  }
  destroying = false;
}

void TaskStateBase::Dispatch(Continuation* waiters, bool fromFinalSuspend) noexcept {
  if (!waiters) return;
  SynchronizationContext* main = nullptr;
  bool contextChecked = false;
  bool post = false;
  // A coroutine that finishes inside a loop queues its waiters there: the loop is already
  // draining on this thread, and queueing keeps the stack flat.
  ResumeLoop* target = fromFinalSuspend ? activeLoop : nullptr;
  ResumeLoop local;
  for (Continuation* node = waiters; node;) {
    Continuation* next = node->next;
    if (node->callback) {
      node->callback(node);
    } else {
      if (!contextChecked) {
        main = SynchronizationContext::Main();
        post = main && !main->CheckAccess();
        contextChecked = true;
      }
      if (post) {
        main->Post([handle = node->handle] { ResumeNow(handle); });
      } else {
        (target ? target : &local)->Push(node);
      }
    }
    node = next;
  }
  if (local.head) Run(local, {});
}

void TaskStateBase::SetFailureFromCoroutine(std::exception_ptr failure) noexcept {
  try {
    std::rethrow_exception(failure);
  } catch (const OperationCanceledException&) {
    SetCanceled(std::move(failure));
    return;
  } catch (...) {
  }
  SetFaulted(std::move(failure));
}

std::exception_ptr NewTaskCanceled() { return std::make_exception_ptr(TaskCanceledException("A task was canceled.")); }

}  // namespace System::Threading::Tasks::Detail
