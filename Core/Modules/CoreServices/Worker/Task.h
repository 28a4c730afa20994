#pragma once
// One unit of work of a task worker (Worker<T>). A task runs from `Execute()` until it
// calls `Success()` or `Fail()` (or is aborted); the worker waits frame by frame for
// `IsFinished()`. Subclasses say which tasks cancel each other out (`WouldCancel`) and
// which are the same work (`IsTheSameAs`), so the worker can drop pointless sequences.

#include <cstdint>

#include "Platform/Runtime/Object.h"

namespace Velmarin::Worker {

class Task : public virtual System::Object {
 public:
  enum class State : std::int32_t { Idle = 0, Running = 1, Succeded = 2, Failed = 3, Aborted = 4 };

  ~Task() override = default;

  State CurrentState() const { return state_; }
  bool IsFinished() const { return state_ > State::Running; }

  virtual void Execute() { state_ = State::Running; }
  virtual void Abort() { state_ = State::Aborted; }
  virtual bool IsValidTask() const { return true; }
  // Whether this task, queued right after `other`, undoes it (both are dropped).
  virtual bool WouldCancel(const Task& other) const = 0;
  virtual bool IsTheSameAs(const Task& other) const = 0;

 protected:
  void Success() { state_ = State::Succeded; }
  void Fail() { state_ = State::Failed; }

 private:
  State state_ = State::Idle;
};

}  // namespace Velmarin::Worker
