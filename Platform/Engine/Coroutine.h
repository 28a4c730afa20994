#pragma once
// The handle of a running routine, as `ScriptBehaviour::StartCoroutine` returns it.
//
// A default handle is "nothing" (`!handle`): what StartCoroutine returns when it refused to
// start. A handle from a start stays a handle (`handle` is true) after the routine ended;
// `IsRunning()` tells whether it still runs. Two handles are equal when they name the same
// run.

#include <memory>

#include "Platform/Engine/RoutineState.h"

namespace Engine {

class Coroutine;
namespace Detail {
std::shared_ptr<RoutineState> StateOf(const Coroutine& handle);
}

class Coroutine {
 public:
  Coroutine() = default;

  explicit operator bool() const { return valid_; }
  bool IsRunning() const {
    auto s = state_.lock();
    return s && s->IsRunning();
  }

  bool operator==(const Coroutine& other) const {
    return valid_ == other.valid_ && !state_.owner_before(other.state_) && !other.state_.owner_before(state_);
  }

 private:
  friend class World;
  friend std::shared_ptr<Detail::RoutineState> Detail::StateOf(const Coroutine& handle);
  explicit Coroutine(const std::shared_ptr<Detail::RoutineState>& state) : state_(state), valid_(true) {}
  std::shared_ptr<Detail::RoutineState> Lock() const { return state_.lock(); }

  std::weak_ptr<Detail::RoutineState> state_;
  bool valid_ = false;
};

inline std::shared_ptr<Detail::RoutineState> Detail::StateOf(const Coroutine& handle) { return handle.Lock(); }

}  // namespace Engine
