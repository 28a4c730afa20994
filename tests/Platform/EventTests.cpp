#include <gtest/gtest.h>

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

}  // namespace
