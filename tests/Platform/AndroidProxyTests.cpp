/*
 * Tests callbacks from simulated Java code into C++ listeners, and the single Java thread that
 * delivers them. A listener binds handlers to method names. A registered library class receives it
 * as an argument and posts the answer to the Java thread, and the test waits for that thread to be
 * idle before it looks at what was recorded. The last test covers the thread's queue alone: order,
 * exceptions and delays.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Android/AndroidJavaClass.h"
#include "Platform/Android/AndroidJavaException.h"
#include "Platform/Android/AndroidJavaProxy.h"
#include "Platform/Android/JavaClassRegistry.h"
#include "Platform/Android/JavaThread.h"

namespace {

using Android::AndroidJavaProxy;
using Android::JavaArguments;
using Android::JavaThread;
using Android::JavaTypeRef;
using Android::JavaValue;

// A listener as an SDK writes one: it records what the Java side told it.
class RecordingListener : public AndroidJavaProxy {
 public:
  RecordingListener() : AndroidJavaProxy("com.velmarin.test.Listener") {
    // Received runs on the Java thread while the test reads from its own, so both vectors are
    // changed only under the mutex. A null string is recorded as "<null>" to keep it apart from an
    // empty one.
    On("Received", [this](JavaArguments args) {
      std::lock_guard lock(mutex);
      texts.push_back(args[0].AsString() ? *args[0].AsString() : "<null>");
      onJavaThread.push_back(JavaThread::IsJavaThread());
    });
    // Wrapped in Handler because it returns a value to the caller, unlike the binding above.
    On("Twice", Handler([](JavaArguments args) { return JavaValue(args[0].AsInt() * 2); }));
  }
  std::mutex mutex;
  std::vector<std::string> texts;
  std::vector<bool> onJavaThread;
};

// A simulated library class whose static method answers a listener later, on the Java thread.
void RegisterNotifier() {
  // The registry outlives a single test, so the class is registered just once, however many tests
  // ask for it.
  static std::once_flag once;
  std::call_once(once, [] {
    Android::JavaClass notifier("com.velmarin.test.Notifier");
    notifier.AddStaticMethod("notifyLater", {JavaTypeRef::Object("com.velmarin.test.Listener"), JavaTypeRef::String()},
                             JavaTypeRef::Void(), [](JavaArguments args) {
                               auto listener = Android::AsProxy(args[0]);
                               const std::string text = *args[1].AsString();
                               // The listener and the text are captured by value, because the
                               // posted work runs after this call has returned and its arguments
                               // may be gone.
                               JavaThread::Post([listener, text] { listener->Invoke("Received", {JavaValue(text)}); });
                               return JavaValue();
                             });
    Android::JavaClassRegistry::Instance().Register(std::move(notifier));
  });
}

TEST(AndroidJavaProxy, CallsTheBoundMethodAndRefusesAnUnknownOne) {
  auto listener = std::make_shared<RecordingListener>();
  // Invoke called directly runs the handler at once and hands back its result, without going
  // through the Java thread.
  EXPECT_EQ(listener->Invoke("Twice", {JavaValue(21)}).AsInt(), 42);
  EXPECT_TRUE(listener->Handles("Received"));
  EXPECT_FALSE(listener->Handles("Missing"));
  try {
    listener->Invoke("Missing", {});
    FAIL() << "an unbound method was called";
  } catch (const Android::AndroidJavaException& e) {
    EXPECT_EQ(e.JavaClassName(), "java.lang.NoSuchMethodError");
    EXPECT_EQ(e.Message(), "java.lang.NoSuchMethodError: com.velmarin.test.Listener.Missing");
  }
}

TEST(AndroidJavaProxy, PassesAsItsInterfaceAndIsAnsweredOnTheJavaThread) {
  RegisterNotifier();
  auto listener = std::make_shared<RecordingListener>();
  Android::AndroidJavaClass notifier("com.velmarin.test.Notifier");
  notifier.CallStatic("notifyLater", listener, "first");
  notifier.CallStatic("notifyLater", listener, "second");
  // Wait first and lock afterwards. With the mutex held, the callback could not finish and the
  // thread would not become idle.
  ASSERT_TRUE(JavaThread::WaitIdle());
  std::lock_guard lock(listener->mutex);
  EXPECT_EQ(listener->texts, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(listener->onJavaThread, (std::vector<bool>{true, true}));
  EXPECT_FALSE(JavaThread::IsJavaThread());
}

// Item 4 is posted first but due last. The others run in the order they were posted: 1, then the
// one that throws, which must not end the thread, then 2, and 3 with its zero delay.
TEST(JavaThread, RunsInOrderSurvivesAThrowingCallbackAndHonoursDelays) {
  std::mutex mutex;
  std::vector<int> order;
  auto record = [&](int n) {
    std::lock_guard lock(mutex);
    order.push_back(n);
  };
  JavaThread::PostDelayed(std::chrono::milliseconds(400), [&] { record(4); });
  JavaThread::Post([&] { record(1); });
  JavaThread::Post([] { throw std::runtime_error("listener failed"); });
  JavaThread::Post([&] { record(2); });
  JavaThread::PostDelayed(std::chrono::milliseconds(0), [&] { record(3); });
  ASSERT_TRUE(JavaThread::WaitIdle());
  {
    // The lock lives only in this block, so that it is free again when item 4 wants to record
    // itself during the sleep.
    std::lock_guard lock(mutex);
    // The delayed item is not due yet when the others are done.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  }
  // The 400 ms began when item 4 was posted, before this sleep, so 450 ms more are enough to make
  // it due.
  std::this_thread::sleep_for(std::chrono::milliseconds(450));
  ASSERT_TRUE(JavaThread::WaitIdle());
  std::lock_guard lock(mutex);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(JavaThread::Pending(), 0u);
}

}  // namespace
