#pragma once
// A queue of tasks run one after another by a frame routine on the core's frame host.
//
//   Worker<SaveTask> saves;
//   saves.RegisterTask(std::make_shared<SaveTask>(...));   // runs from the next frame on
//   saves.Lock();  ...  saves.Unlock();                    // hold the queue meanwhile
//
// Before each task the queue is tidied: adjacent pairs where the later task `WouldCancel`
// the earlier are both dropped, then A-B-A patterns (a task whose next-but-one is the same
// work) lose their first two, keeping the last. An invalid task is aborted instead of run.
// A running task is waited for frame by frame until it is finished.
//
// Without a frame host (the core not started) nothing runs until a later registration or
// unlock finds one. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Core/Modules/CoreServices/Semaphore.h"
#include "Core/Modules/CoreServices/Worker/Task.h"
#include "Core/Modules/Foundation/ManagedQueue.h"
#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Platform/Engine/Routine.h"

namespace Velmarin::Worker {

template <class T>
requires std::is_base_of_v<Task, T>
class Worker {
 public:
  using TaskPtr = std::shared_ptr<T>;

  Worker() = default;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  ~Worker() {
    *alive_ = false;
    if (routine_.IsValid()) {
      if (const auto host = Core::BehaviourHost()) host->StopRoutine(routine_);
    }
  }

  // False when the same work is already running with nothing queued, or the task is
  // already queued (an error line); otherwise queues it and tries to run.
  bool RegisterTask(const TaskPtr& newTask) {
    if (!newTask) {
      Log::Error("Cannot register a null task.");
      return false;
    }
    if (currentTask_ && tasks_.Count() == 0 && currentTask_->IsTheSameAs(*newTask)) return false;
    if (tasks_.Contains(newTask)) {
      Log::Error("Task already registered!");
      return false;
    }
    tasks_.Enqueue(newTask);
    TryRunTasks();
    return true;
  }

  void Lock() { semaphore_.Raise(); }
  void Unlock() {
    if (semaphore_.IsLocked()) semaphore_.Release();
    if (semaphore_.IsUnlocked()) TryRunTasks();
  }
  bool IsLocked() const { return semaphore_.IsLocked(); }
  std::int32_t LockDepth() const { return semaphore_.Value(); }

  void RemoveTask(const std::function<bool(const TaskPtr&)>& predicate) { tasks_.RemoveAllMatching(predicate); }
  void ClearTasks() { tasks_.Clear(); }

  const ManagedQueue<TaskPtr>& Tasks() const { return tasks_; }
  const TaskPtr& CurrentTask() const { return currentTask_; }
  bool IsRunning() const { return routine_.IsRunning(); }

  // Starts the processing routine unless locked or already running.
  void TryRunTasks() {
    if (semaphore_.IsLocked() || routine_.IsRunning()) return;
    const auto host = Core::BehaviourHost();
    if (!host) return;
    routine_ = Process(alive_);
    host->StartRoutine(routine_);
  }

 private:
  ::Engine::Routine Process(std::shared_ptr<bool> alive) {
    for (;;) {
      while (*alive && semaphore_.IsLocked()) co_yield nullptr;
      if (!*alive) co_return;
      ResolveCurrentTask();
      if (!currentTask_) co_return;
      const TaskPtr task = currentTask_;
      if (!task->IsValidTask()) {
        task->Abort();
      } else {
        task->Execute();
        while (!task->IsFinished()) {
          co_yield nullptr;
          if (!*alive) co_return;
        }
      }
      currentTask_.reset();
    }
  }

  void ResolveCurrentTask() {
    currentTask_.reset();
    if (tasks_.Count() == 0) return;
    RemoveCancelOuts();
    RemoveAbaPatterns();
    if (tasks_.Count() > 0) currentTask_ = tasks_.Dequeue();
  }

  void RemoveCancelOuts() {
    std::vector<TaskPtr> list(tasks_.List().begin(), tasks_.List().end());
    std::vector<TaskPtr> kept;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i + 1 < list.size() && list[i + 1]->WouldCancel(*list[i])) {
        ++i;  // both go
        continue;
      }
      kept.push_back(list[i]);
    }
    Replace(kept);
  }

  void RemoveAbaPatterns() {
    std::vector<TaskPtr> list(tasks_.List().begin(), tasks_.List().end());
    for (std::size_t i = 0; i + 2 < list.size();) {
      if (list[i + 2]->IsTheSameAs(*list[i])) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(i + 2));
        continue;  // the kept task may start another pattern
      }
      ++i;
    }
    Replace(list);
  }

  void Replace(const std::vector<TaskPtr>& list) {
    tasks_.Clear();
    for (const auto& task : list) tasks_.Enqueue(task);
  }

  Semaphore semaphore_;
  ManagedQueue<TaskPtr> tasks_;
  ::Engine::Routine routine_;
  TaskPtr currentTask_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velmarin::Worker
