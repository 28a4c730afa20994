#pragma once
// The stand-in for the asynchronous results of the service contracts, until the coroutine
// task idiom (`Task<T>`) exists.
//
// A contract operation that completes later with a T takes a `TaskCallback<T>` as its last
// argument instead of returning a task: the implementation calls it exactly once, on the
// main thread, with the result. Every such operation is marked `TODO(Task<T>)`, so the switch
// to the task form is one search away.

#include <functional>

namespace Velmarin {

template <class T>
using TaskCallback = std::function<void(T)>;

}  // namespace Velmarin
