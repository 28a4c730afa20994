#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Runtime/Event.h"

namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnValue(int v) { log->push_back(name + std::to_string(v)); }
  void OnOther(int v) { log->push_back(name + "o" + std::to_string(v)); }
};

TEST(Event, RaisesInOrderOverASnapshot) {
  System::Event<int> ev;
  std::vector<std::string> log;
  System::EventToken second = 0;
  ev.Add([&](int v) {
    log.push_back("a" + std::to_string(v));
    ev.Remove(second);                                  // removal during the raise: still called this time
    ev.Add([&](int w) { log.push_back("late" + std::to_string(w)); });  // added: not called this time
  });
  second = ev.Add([&](int v) { log.push_back("b" + std::to_string(v)); });
  ev.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
  log.clear();
  ev.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "late2"}));
}

TEST(Event, RemovingByIdentityTakesTheMostRecentRegistration) {
  System::Event<int> ev;
  std::vector<std::string> log;
  Listener x{&log, "x"}, y{&log, "y"};
  ev.Add(&x, &Listener::OnValue);
  ev.Add(&y, &Listener::OnValue);
  ev.Add(&x, &Listener::OnValue);
  ev.Add(&x, &Listener::OnOther);
  EXPECT_TRUE(ev.Remove(&x, &Listener::OnValue));
  ev.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"x1", "y1", "xo1"}));
  EXPECT_TRUE(ev.Remove(&x, &Listener::OnValue));
  EXPECT_FALSE(ev.Remove(&x, &Listener::OnValue));
  EXPECT_EQ(ev.Count(), 2u);
}

TEST(Event, RaisingWithoutHandlersDoesNothingAndThrowingHandlerStopsTheRaise) {
  System::Event<> ev;
  ev.Invoke();
  int calls = 0;
  ev.Add([&] { ++calls; throw std::runtime_error("boom"); });
  ev.Add([&] { ++calls; });
  EXPECT_THROW(ev.Invoke(), std::runtime_error);
  EXPECT_EQ(calls, 1);
}

TEST(Event, ScopedConnectionLeavesAtScopeEnd) {
  System::Event<int> ev;
  int calls = 0;
  {
    System::ScopedConnection c(ev, ev.Add([&](int) { ++calls; }));
    ev.Invoke(0);
  }
  ev.Invoke(0);
  EXPECT_EQ(calls, 1);
}

TEST(Event, ConcurrentSubscriptionLosesNoHandler) {
  System::Event<> ev;
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) ev.Add([&] { calls.fetch_add(1, std::memory_order_relaxed); });
    });
  for (auto& th : threads) th.join();
  ev.Invoke();
  EXPECT_EQ(calls.load(), 1600);
}

// An event keeps no handler list until its first subscription. Threads that subscribe to a
// fresh event at the same moment must all end up in one list: none of them may install a
// list of its own that replaces another's.
TEST(Event, FirstSubscriptionsAtOnceAllCount) {
  constexpr int kThreads = 6;
  constexpr int kEvents = 100;
  std::vector<std::unique_ptr<System::Event<>>> events;
  for (int e = 0; e < kEvents; ++e) events.push_back(std::make_unique<System::Event<>>());
  std::atomic<int> calls{0};
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      start.arrive_and_wait();
      for (auto& ev : events) ev->Add([&] { calls.fetch_add(1, std::memory_order_relaxed); });
    });
  for (auto& th : threads) th.join();
  for (auto& ev : events) {
    EXPECT_EQ(ev->Count(), static_cast<std::size_t>(kThreads));
    ev->Invoke();
  }
  EXPECT_EQ(calls.load(), kThreads * kEvents);
}

// Every call on an event nobody ever subscribed to answers as on an empty one; after the
// last handler left, the event is empty again and takes new handlers.
TEST(Event, UnsubscribedAndEmptiedEventsAnswerEveryCall) {
  Listener l{nullptr, "l"};
  System::Event<int> never;
  EXPECT_FALSE(never.HasHandlers());
  EXPECT_EQ(never.Count(), 0u);
  EXPECT_FALSE(never.Remove(System::EventToken{42}));
  EXPECT_FALSE(never.Remove(&l, &Listener::OnValue));
  never.RemoveAllOf(&l);
  never.Clear();
  never.Invoke(1);
  EXPECT_EQ(never.Add(System::Event<int>::Handler{}), System::EventToken{0});
  EXPECT_FALSE(never.HasHandlers());

  std::vector<std::string> log;
  l.log = &log;
  System::Event<int> ev;
  const auto token = ev.Add([&](int v) { log.push_back("t" + std::to_string(v)); });
  ev.Add(&l, &Listener::OnValue);
  EXPECT_TRUE(ev.Remove(token));
  ev.RemoveAllOf(&l);
  EXPECT_FALSE(ev.HasHandlers());
  ev.Invoke(1);
  ev.Add(&l, &Listener::OnOther);
  ev.Invoke(2);
  ev.Clear();
  ev.Invoke(3);
  EXPECT_EQ(log, (std::vector<std::string>{"lo2"}));
}

}  // namespace
