/*
 * Counts review requests and answers their listeners, either straight away or when a held one is
 * released. With autoAnswer on, a request goes directly to Finish; otherwise it waits in held
 * until FinishOne takes it out. Both paths release the mutex before they post the answer to
 * JavaThread.
 */
#include "Platform/Android/Java/RateMe.h"

#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/AndroidJavaProxy.h"
#include "Platform/Android/JavaClass.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaThread.h"

namespace Android::Java {

namespace {

// The mutex guards all the other fields. New listeners join held at the back and leave from the
// front, so the oldest is answered first.
struct RateMeState {
  std::mutex mutex;
  bool autoAnswer = true;
  std::deque<std::shared_ptr<AndroidJavaProxy>> held;
  std::size_t requests = 0;
};

RateMeState& State() {
  static RateMeState state;
  return state;
}

// The posted task owns the listener and so keeps it alive until the callback has run.
void Finish(std::shared_ptr<AndroidJavaProxy> listener) {
  JavaThread::Post([listener = std::move(listener)] { listener->Invoke("OnReviewFlowFinished", {}); });
}

}  // namespace

void RateMe::Register(JavaClassRegistry& registry) {
  JavaClass cls(ClassName);
  cls.AddStaticMethod("requestAndLaunchReviewFlow", {JavaTypeRef::Object(ListenerInterface)}, JavaTypeRef::Void(),
                      [](JavaArguments args) -> JavaValue {
                        auto listener = AsProxy(args[0]);
                        if (!listener) throw AndroidJavaException("java.lang.NullPointerException", "listener");
                        std::unique_lock lock(State().mutex);
                        // Held requests count as well, but a null listener throws before it
                        // reaches the counter.
                        ++State().requests;
                        if (!State().autoAnswer) {
                          State().held.push_back(std::move(listener));
                          return JavaValue();
                        }
                        // Unlocked first because std::mutex is not recursive: a listener that
                        // called back into RateMe under this lock would deadlock.
                        lock.unlock();
                        Finish(std::move(listener));
                        return JavaValue();
                      });
  registry.Register(std::move(cls));
}

// Affects later requests only. Listeners already held still need FinishOne after this is turned
// on.
void RateMe::SetAutoAnswer(bool answer) {
  std::lock_guard lock(State().mutex);
  State().autoAnswer = answer;
}

bool RateMe::FinishOne() {
  std::unique_lock lock(State().mutex);
  if (State().held.empty()) return false;
  auto listener = std::move(State().held.front());
  State().held.pop_front();
  lock.unlock();
  Finish(std::move(listener));
  return true;
}

std::size_t RateMe::RequestCount() {
  std::lock_guard lock(State().mutex);
  return State().requests;
}

void RateMe::Reset() {
  std::lock_guard lock(State().mutex);
  State().autoAnswer = true;
  // Dropped listeners get no answer, while answers already posted are not withdrawn.
  State().held.clear();
  State().requests = 0;
}

}  // namespace Android::Java
