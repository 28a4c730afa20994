#pragma once
// The waits a routine can suspend on (`co_await wait;` or `co_yield wait;`); the family of
// small value types that the routine machinery understands. Every wait is checked after the
// frame's Update and resumes the routine at the earliest in the next frame, except the
// end-of-frame wait and the wait for another routine.
//
// - `co_yield nullptr;` or `co_await NextFrame{};`: the next frame, after Update.
// - `WaitForSeconds{s}`: the first frame at which `s` seconds of scaled time have passed
//   (so a time scale of 0.5 makes it last twice as long, and 0 forever).
// - `WaitForSecondsRealtime{s}`: the same on the unscaled real time.
// - `WaitForEndOfFrame{}`: the end of the current frame, after LateUpdate.
// - `WaitUntil{predicate}`, `WaitWhile{predicate}`: the first frame after Update at which
//   the predicate is true (WaitUntil) or false (WaitWhile).
// - `co_await coroutine;` (a handle from StartCoroutine): at once when that routine ends,
//   or without suspending when it has already ended. `co_await SomeRoutine();` starts the
//   child routine on the same component and waits for it the same way.
//
// Times that agree within a nanosecond count as reached, so frame-step sums reach a wait's
// end exactly.

#include <functional>
#include <utility>

namespace Engine {

struct NextFrame {};

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};

struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};

struct WaitForEndOfFrame {};

struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};

struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};

}  // namespace Engine
