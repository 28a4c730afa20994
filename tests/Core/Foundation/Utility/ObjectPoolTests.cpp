/*
 * Checks object pools that hand out elements with Get() and take them back with Release(). A
 * returned element either waits for reuse or, above the limit, is destroyed; the counts and the
 * recorded callback calls show which happened. The bullet tests cover the general rules, the
 * engine tests add elements destroyed from outside while the pool still knows them, and the last
 * test fixes the order of the overridable hooks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/Foundation/ObjectPool/ObjectPool.h"
#include "Platform/Engine/Object.h"

namespace {

using Velmarin::ObjectPool;

struct Bullet {
  int id = 0;
  bool fresh = true;
};
using BulletPtr = std::shared_ptr<Bullet>;

// A pool of bullets that records what it did to them.
class BulletPoolTest : public ::testing::Test {
 protected:
  ObjectPool<BulletPtr> MakePool() {
    // The increment comes first, so ids start at 1 and match the order of creation. The callbacks
    // hold this, so a pool must not be used after its fixture is gone.
    return ObjectPool<BulletPtr>([this] { return std::make_shared<Bullet>(Bullet{++created, true}); },
                                 [this](const BulletPtr& b) { destroyed.push_back(b->id); },
                                 [this](const BulletPtr& b) {
                                   b->fresh = true;
                                   reset.push_back(b->id);
                                 });
  }

  // Active elements are those handed out and inactive ones those waiting; destroyed elements
  // appear in neither, and Count() must be the sum of both.
  static void ExpectCounts(const ObjectPool<BulletPtr>& pool, int active, int inactive) {
    EXPECT_EQ(pool.Active(), active);
    EXPECT_EQ(pool.Inactive(), inactive);
    EXPECT_EQ(pool.Count(), active + inactive);
  }

  int created = 0;
  std::vector<int> destroyed;
  std::vector<int> reset;
};

TEST_F(BulletPoolTest, ReusesTheMostRecentlyReturnedElement) {
  auto pool = MakePool();
  auto a = pool.Get();
  auto b = pool.Get();
  ExpectCounts(pool, 2, 0);
  pool.Release(a);
  pool.Release(b);
  EXPECT_EQ(reset, (std::vector<int>{1, 2}));
  ExpectCounts(pool, 0, 2);

  // The waiting elements behave like a stack: b was returned last and comes out first, and created
  // stays at 2.
  EXPECT_EQ(pool.Get(), b);
  EXPECT_EQ(pool.Get(), a);
  EXPECT_EQ(created, 2);
  ExpectCounts(pool, 2, 0);
}

TEST_F(BulletPoolTest, LimitOfOneKeepsOneWaitingAndDestroysTheRest) {
  auto pool = MakePool();
  pool.SetMaximumInactiveElements(1);
  auto a = pool.Get();
  auto b = pool.Get();
  pool.Release(a);
  pool.Release(b);
  // The first return takes the only waiting place, so a stays and b, which has id 2, is destroyed.
  // The limit does not restrict how many elements can be in use at once.
  EXPECT_EQ(destroyed, std::vector<int>{2});
  // Returned elements are reset whether they wait or are destroyed.
  EXPECT_EQ(reset, (std::vector<int>{1, 2}));
  ExpectCounts(pool, 0, 1);
  EXPECT_EQ(pool.Get(), a);
}

TEST_F(BulletPoolTest, ElementsNotHandedOutAreIgnored) {
  auto pool = MakePool();
  auto a = pool.Get();
  // This bullet never came from the pool, so it is neither kept nor reset.
  pool.Release(std::make_shared<Bullet>());
  pool.Release(a);
  // The element is already waiting. Taking it again would let two later Get() calls hand out the
  // same object; the single reset entry shows that the call had no effect.
  pool.Release(a);
  ExpectCounts(pool, 0, 1);
  EXPECT_EQ(reset, std::vector<int>{1});
}

TEST_F(BulletPoolTest, ClearDestroysOnlyWaitingElements) {
  auto pool = MakePool();
  auto a = pool.Get();
  auto b = pool.Get();
  pool.Release(b);
  pool.Clear();
  EXPECT_EQ(destroyed, std::vector<int>{2});
  // The element in use still counts, and comes back as usual.
  ExpectCounts(pool, 1, 0);
  pool.Release(a);
  ExpectCounts(pool, 0, 1);
}

TEST_F(BulletPoolTest, PopulateFillsUpToTheWaitingSize) {
  auto pool = MakePool();
  auto a = pool.Get();
  pool.Release(a);
  // The argument is the wanted number of waiting elements, not the number to add. One is waiting
  // already, so two more are made and created goes from 1 to 3.
  pool.Populate(3);
  EXPECT_EQ(created, 3);
  ExpectCounts(pool, 0, 3);
  // More are waiting than asked for; Populate neither creates nor removes any.
  pool.Populate(2);
  EXPECT_EQ(created, 3);
}

TEST(ObjectPool, ConstructorForms) {
  struct Case {
    const char* name;
    // The counter is handed in by reference so that a resetter stored in the pool can report its
    // calls to the loop below.
    std::function<ObjectPool<BulletPtr>(int& resets)> make;
    int inactive;
    int resetsAfterRelease;
  };
  const auto creator = [] { return std::make_shared<Bullet>(); };
  const Case cases[] = {
      {"creator, destructor", [&](int&) { return ObjectPool<BulletPtr>(creator, nullptr); }, 0, 0},
      {"creator, destructor, size", [&](int&) { return ObjectPool<BulletPtr>(creator, nullptr, 4); }, 4, 0},
      {"creator, destructor, resetter",
       [&](int& resets) { return ObjectPool<BulletPtr>(creator, nullptr, [&](const BulletPtr&) { ++resets; }); }, 0,
       1},
      {"creator, destructor, resetter, size",
       [&](int& resets) { return ObjectPool<BulletPtr>(creator, nullptr, [&](const BulletPtr&) { ++resets; }, 2); },
       2, 1},
      {"no creator makes the element type", [](int&) { return ObjectPool<BulletPtr>(nullptr, nullptr, 1); }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the pool because the stored resetter keeps referring to it. It must still be
    // 0 when the pool is built, and elements made in advance do not raise it.
    int resets = 0;
    auto pool = c.make(resets);
    EXPECT_EQ(pool.Inactive(), c.inactive);
    EXPECT_EQ(pool.Count(), c.inactive);
    auto element = pool.Get();
    ASSERT_NE(element, nullptr);
    pool.Release(element);
    // Reset happens on return and not on creation: the row with size 2 makes two elements but
    // expects only one reset.
    EXPECT_EQ(resets, c.resetsAfterRelease);
  }
}

TEST(ObjectPool, ValueElementsWithoutCreatorAreDefaultValues) {
  ObjectPool<std::string> pool(nullptr, nullptr);
  // With no creator a value type is value-initialised, so a string pool hands out an empty string.
  EXPECT_EQ(pool.Get(), "");
  EXPECT_EQ(pool.Active(), 1);
}

// Elements that are engine objects may be destroyed by the engine while pooled.
class EnginePoolTest : public ::testing::Test {
 protected:
  using Handle = std::shared_ptr<Engine::Object>;

  // No size is given, so the creator first runs at Get(), when created below has been set to 0.
  // Names therefore start at "instance 1".
  ObjectPool<Handle> pool{[this] { return std::make_shared<Engine::Object>("instance " + std::to_string(++created)); },
                          [this](const Handle& h) { destroyed.push_back(h->GetName()); }};
  int created = 0;
  std::vector<std::string> destroyed;
};

TEST_F(EnginePoolTest, GetSkipsWaitingElementsDestroyedMeanwhile) {
  auto a = pool.Get();
  auto b = pool.Get();
  pool.Release(a);
  pool.Release(b);
  // The mark goes on b because it was returned last and would be the next one handed out.
  b->MarkDestroyed();

  EXPECT_EQ(pool.Get(), a);
  // The destroyed element has left the counts entirely; only a, now in use, remains.
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(pool.Inactive(), 0);
  // The pool's destroy callback is not called for an element that was dropped while waiting.
  EXPECT_TRUE(destroyed.empty());
}

TEST_F(EnginePoolTest, ReleasingADestroyedElementDoesNotKeepIt) {
  auto a = pool.Get();
  a->MarkDestroyed();
  pool.Release(a);
  // In contrast to one that dies while waiting, an element returned in a destroyed state does go
  // through the destroy callback. It is then no longer counted as active or waiting.
  EXPECT_EQ(destroyed, std::vector<std::string>{"instance 1"});
  EXPECT_EQ(pool.Inactive(), 0);
  EXPECT_EQ(pool.Count(), 0);
  EXPECT_NE(pool.Get(), a);
}

// The hooks of the base run in the documented order.
class RecordingPool : public Velmarin::BaseObjectPool<int> {
 public:
  std::vector<std::string> calls;

 protected:
  int CreateElement() override {
    calls.push_back("create");
    // The elements are 0 and 1 in order of creation, so the recorded calls tell them apart.
    return next++;
  }
  void DestroyElement(const int& e) override { calls.push_back("destroy " + std::to_string(e)); }
  void OnObjectTaken(const int& e) override { calls.push_back("taken " + std::to_string(e)); }
  void OnObjectReturned(const int& e) override { calls.push_back("returned " + std::to_string(e)); }

 private:
  int next = 0;
};

TEST(BaseObjectPool, HooksRunAroundTakeReturnAndDestroy) {
  RecordingPool pool;
  pool.SetMaximumInactiveElements(1);
  int a = pool.Get();
  int b = pool.Get();
  pool.Release(a);
  pool.Release(b);
  // Creation is followed by the taken hook for the same element. With a limit of one, element 0
  // stays after its return, while element 1 gets its returned hook first and is destroyed
  // afterwards.
  EXPECT_EQ(pool.calls, (std::vector<std::string>{"create", "taken 0", "create", "taken 1", "returned 0",
                                                  "returned 1", "destroy 1"}));
}

}  // namespace
