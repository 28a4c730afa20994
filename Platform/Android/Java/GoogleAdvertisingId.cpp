/*
 * Answers advertising-identifier requests from a device record that shares one mutex-guarded state
 * with the held listeners and a counter. A request is counted, then either answered through a job
 * on the Java thread or parked until AnswerHeld. Device values are copied under the lock and the
 * jobs are posted after its release.
 */
#include "Platform/Android/Java/GoogleAdvertisingId.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/AndroidJavaProxy.h"
#include "Platform/Android/JavaClass.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaThread.h"

namespace Android::Java {

namespace {

struct ReaderState {
  std::mutex mutex;
  GoogleAdvertisingId::Device device;
  bool autoAnswer = true;
  std::vector<std::shared_ptr<AndroidJavaProxy>> held;
  std::size_t requests = 0;
};

ReaderState& State() {
  static ReaderState state;
  return state;
}

// A non-empty error text blanks the id even if the device has one; the tracking flag is passed on
// either way.
void Answer(const std::shared_ptr<AndroidJavaProxy>& listener, const GoogleAdvertisingId::Device& device) {
  const bool failed = !device.errorMessage.empty();
  const std::string id = failed ? std::string() : device.id;
  JavaThread::Post([listener, limit = device.limitAdTracking, id, error = device.errorMessage] {
    listener->Invoke("AdvertisingIdInfoReceived", {JavaValue(limit), JavaValue(id), JavaValue(error)});
  });
}

}  // namespace

void GoogleAdvertisingId::Register(JavaClassRegistry& registry) {
  JavaClass cls(ClassName);
  cls.AddStaticMethod("fetchAdvertisingIdInfo", {JavaTypeRef::Object(ListenerInterface)}, JavaTypeRef::Void(),
                      [](JavaArguments args) -> JavaValue {
                        const auto listener = AsProxy(args[0]);
                        // A null listener is rejected before the counter moves, so it does not
                        // count as a request.
                        if (!listener) throw AndroidJavaException("java.lang.NullPointerException", "listener");
                        ReaderState& s = State();
                        std::unique_lock lock(s.mutex);
                        ++s.requests;
                        if (!s.autoAnswer) {
                          // Just the listener is kept, so the eventual answer uses the device
                          // values current at AnswerHeld.
                          s.held.push_back(listener);
                          return JavaValue();
                        }
                        const Device device = s.device;
                        lock.unlock();
                        Answer(listener, device);
                        return JavaValue();
                      });
  registry.Register(std::move(cls));
}

void GoogleAdvertisingId::SetDevice(Device device) {
  std::lock_guard lock(State().mutex);
  State().device = std::move(device);
}

// Switching this back on leaves requests already held waiting for AnswerHeld.
void GoogleAdvertisingId::SetAutoAnswer(bool answer) {
  std::lock_guard lock(State().mutex);
  State().autoAnswer = answer;
}

std::size_t GoogleAdvertisingId::AnswerHeld() {
  std::unique_lock lock(State().mutex);
  std::vector<std::shared_ptr<AndroidJavaProxy>> held = std::move(State().held);
  // A moved-from vector has unspecified contents, so clearing it ensures no listener is answered
  // twice.
  State().held.clear();
  const Device device = State().device;
  lock.unlock();
  for (const auto& listener : held) Answer(listener, device);
  return held.size();
}

std::size_t GoogleAdvertisingId::RequestCount() {
  std::lock_guard lock(State().mutex);
  return State().requests;
}

// Held requests are dropped without an answer.
void GoogleAdvertisingId::Reset() {
  std::lock_guard lock(State().mutex);
  State().device = Device();
  State().autoAnswer = true;
  State().held.clear();
  State().requests = 0;
}

}  // namespace Android::Java
