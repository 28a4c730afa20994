// The pools of scene objects and components: templates from objects and resource paths,
// their errors, placement under a parent with and without the template's scale, the
// callbacks, elements destroyed while they wait, and the component pool.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Modules/EngineToolkit/ObjectPool/ComponentObjectPool.h"
#include "Core/Modules/EngineToolkit/ObjectPool/TemplateObjectPool.h"
#include "Core/Modules/Foundation/Diagnostics/Exceptions.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/Exception.h"
#include "tests/Support/LogCapture.h"

namespace Velmarin::Testing {
namespace {

using Engine::GameObject;
using Engine::LogType;
using Engine::Ref;
using Engine::Vector3;

// Exercises pools that copy a template object, hand out a component of such copies, or add
// components to one scene object. Each test starts from a reset player with a Coin prefab of scale
// 3 and a Holder of scale 2, takes elements with Get, gives them back with Release and compares
// the callbacks in events or the lines in log. The diagnostics switch is global: on, a bad
// template throws; off, it is logged and the pool stays empty. Pools destroy elements at the end
// of a frame, so tests call Player::Tick before they expect a Ref to be false.
class Coin : public Engine::ScriptBehaviour {
 public:
  int value = 10;
};

class EngineObjectPools : public ::testing::Test {
 protected:
  // Reset comes first, as it would otherwise sweep away the objects made here. The two scales
  // differ so that a kept scale (3) can be told from one divided by the parent's (3 / 2 = 1.5).
  void SetUp() override {
    Engine::Player::Reset();
    Exceptions::SetThrowExceptions(true);
    coin = &GameObject::CreatePrefab("Coin");
    coin->GetTransform().SetLocalScale({3.0f, 3.0f, 3.0f});
    coin->AddComponent<Coin>();
    holder = &GameObject::Create("Holder");
    holder->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
  }
  // The switch, the registered resources and the scene outlive a single test, so each is put back
  // here; otherwise a path registered by one test could be found by the next.
  void TearDown() override {
    Exceptions::SetThrowExceptions(false);
    Engine::Resources::UnregisterAll();
    Engine::Player::Reset();
  }

  // Records the callbacks of a pool as "created", "taken", "returned", "destroying".
  template <class Pool>
  void Record(Pool& pool) {
    // The handlers take const auto& so that one recorder fits pools of any element type. They
    // write into the fixture, so a recorded pool must not outlive it; the pools are locals of the
    // test bodies.
    pool.objectCreated.Add([this](const auto&) { events.push_back("created"); });
    pool.objectTaken.Add([this](const auto&) { events.push_back("taken"); });
    pool.objectReturned.Add([this](const auto&) { events.push_back("returned"); });
    pool.willDestroyObject.Add([this](const auto&) { events.push_back("destroying"); });
  }

  GameObject* coin = nullptr;
  GameObject* holder = nullptr;
  std::vector<std::string> events;
  LogCapture log;
};

TEST_F(EngineObjectPools, CopiesOfATemplateAreMadeTakenReturnedAndReused) {
  TemplateObjectPool<> pool(coin);
  Record(pool);
  Ref<GameObject> first = pool.Get();
  ASSERT_TRUE(first);
  EXPECT_NE(first.Get(), coin);
  EXPECT_EQ(first->GetName(), "Coin(Clone)");
  EXPECT_FALSE(first->IsPrefab());
  pool.Release(first);
  // The second Get raises "taken" without a new "created", which is how the event list tells reuse
  // from a fresh copy.
  EXPECT_EQ(pool.Get(), first) << "the waiting copy is reused";
  EXPECT_EQ(events, (std::vector<std::string>{"created", "taken", "returned", "taken"}));
  // Count covers elements handed out as well as waiting ones: the single copy is out at this point
  // and still counts.
  EXPECT_EQ(pool.Count(), 1);
}

TEST_F(EngineObjectPools, ATemplateFromAResourcePath) {
  // The JSON gives no name, so the template is named after the last part of the path, "Gem", and
  // the copy gets "(Clone)" added.
  Engine::Resources::RegisterText("Prefabs/Gem", R"({"root": {"transform": {"position": [0, 1, 0]}}})");
  TemplateObjectPool<> pool("Prefabs/Gem", &holder->GetTransform());
  ASSERT_NE(pool.Template(), nullptr);
  EXPECT_EQ(pool.Template()->GetName(), "Gem");
  Ref<GameObject> gem = pool.Get();
  ASSERT_TRUE(gem);
  EXPECT_EQ(gem->GetName(), "Gem(Clone)");
  EXPECT_EQ(gem->GetTransform().GetParent(), &holder->GetTransform());
  // The world position is kept when the parent is set. Had the local position been kept instead,
  // the holder's scale of 2 would have put y at 2.
  EXPECT_EQ(gem->GetTransform().Position(), (Vector3{0.0f, 1.0f, 0.0f})) << "moved under the parent in place";
}

TEST_F(EngineObjectPools, AMissingResourceIsAnArgumentErrorThroughTheDiagnosticsSwitch) {
  const std::string message = "Resource Load Exception. The resource under Prefabs/Missing can't be found!";
  try {
    TemplateObjectPool<> pool("Prefabs/Missing");
    FAIL() << "no error raised";
  } catch (const System::ArgumentException& error) {
    EXPECT_EQ(error.Message(), message);
  }

  // With the switch off: written to the console; the pool then makes no elements.
  Exceptions::SetThrowExceptions(false);
  TemplateObjectPool<> pool("Prefabs/Missing");
  EXPECT_TRUE(log.Contains(LogType::Error, "Exception has not been thrown! " + message));
  EXPECT_FALSE(pool.Get());
  // One error line comes from the constructor and the second from the Get that had no template to
  // copy.
  EXPECT_EQ(log.Messages(LogType::Error).size(), 2u);
}

TEST_F(EngineObjectPools, ApplyScaleGivesTheCopyTheTemplatesLocalScaleUnderTheParent) {
  struct Case {
    bool applyScale;
    Vector3 localScale;
  };
  // Without applyScale the copy keeps its world size: 3 under a parent of scale 2 gives a local
  // scale of 1.5. With it, the local scale stays 3 and the copy looks twice as large.
  for (const Case& c : {Case{false, {1.5f, 1.5f, 1.5f}}, Case{true, {3.0f, 3.0f, 3.0f}}}) {
    TemplateObjectPool<> pool(coin, &holder->GetTransform(), c.applyScale);
    Ref<GameObject> copy = pool.Get();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetTransform().LocalScale(), c.localScale) << "applyScale " << c.applyScale;
  }
}

TEST_F(EngineObjectPools, TheLimitAndClearDestroyCopiesAfterTellingSo) {
  TemplateObjectPool<> pool(coin);
  // One element may wait. Releasing a fills that place, so releasing b goes over the limit and b
  // is destroyed.
  pool.SetMaximumInactiveElements(1);
  Record(pool);
  Ref<GameObject> a = pool.Get();
  Ref<GameObject> b = pool.Get();
  pool.Release(a);
  pool.Release(b);
  // The surplus copy is still reported as "returned" before "destroying", so listeners see both
  // for b and only "returned" for a.
  EXPECT_EQ(events, (std::vector<std::string>{"created", "taken", "created", "taken", "returned", "returned", "destroying"}));
  Engine::Player::Tick();
  EXPECT_FALSE(b) << "destroyed at the end of the frame";
  EXPECT_TRUE(a);

  events.clear();
  pool.Clear();
  // Only a is left to announce, because b already left the pool when the limit was applied.
  EXPECT_EQ(events, std::vector<std::string>{"destroying"});
  EXPECT_EQ(pool.Count(), 0);
  Engine::Player::Tick();
  EXPECT_FALSE(a);
}

TEST_F(EngineObjectPools, ACopyDestroyedWhileWaitingIsDroppedAndReplaced) {
  TemplateObjectPool<> pool(coin);
  Ref<GameObject> a = pool.Get();
  pool.Release(a);
  // Destroying at once, not at the end of the frame, leaves the pool holding a dead reference that
  // the next Get has to notice.
  Engine::Object::DestroyImmediate(*a.Get());
  Ref<GameObject> b = pool.Get();
  ASSERT_TRUE(b);
  EXPECT_NE(b, a);
  // The dead copy no longer counts; with it the number would be 2.
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(pool.Active(), 1);
}

TEST_F(EngineObjectPools, TheComponentFormHandsOutTheCopiesComponent) {
  TemplateObjectPool<Coin> pool(coin);
  Ref<Coin> element = pool.Get();
  ASSERT_TRUE(element);
  EXPECT_NE(&element->GetGameObject(), coin);
  EXPECT_EQ(element->value, 10);
  pool.Release(element);
  // Clear destroys the whole copied object, not just the component, and the component's Ref turns
  // false with it.
  pool.Clear();
  Engine::Player::Tick();
  EXPECT_FALSE(element) << "its object was destroyed";
}

TEST_F(EngineObjectPools, TheComponentFormRefusesTemplatesWithoutTheComponent) {
  GameObject& plain = GameObject::CreatePrefab("Plain");
  EXPECT_THROW(TemplateObjectPool<Coin>{&plain}, System::ArgumentException);
  // The cast makes the null an object template, as the pool can also be built from a resource
  // path.
  EXPECT_THROW(TemplateObjectPool<Coin>{static_cast<GameObject*>(nullptr)}, System::ArgumentException);

  Exceptions::SetThrowExceptions(false);
  TemplateObjectPool<Coin> pool(&plain);
  const auto errors = log.Messages(LogType::Error);
  // The lines are read before Get is called, since Get adds an error line of its own.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("Exception has not been thrown! The template 'Plain' has no " +
                                    System::Type::Of<Coin>().FullName() + " component."))
      << errors[0];
  // A refused template is not kept, so later calls of Get have nothing to copy and return null.
  EXPECT_EQ(pool.Template(), nullptr);
  EXPECT_FALSE(pool.Get()) << "with an error line";
  EXPECT_EQ(GameObject::Find("Plain(Clone)"), nullptr) << "nothing is copied";
}

TEST_F(EngineObjectPools, AComponentPoolAddsComponentsToItsObject) {
  ComponentObjectPool<Coin> pool(*holder);
  EXPECT_EQ(pool.SceneObject(), holder);
  Ref<Coin> a = pool.Get();
  Ref<Coin> b = pool.Get();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(&a->GetGameObject(), holder);
  // Both elements sit on the same object, unlike the template pools, where each element has an
  // object of its own.
  EXPECT_EQ(holder->GetComponents<Coin>().size(), 2u);
  pool.Release(a);
  EXPECT_EQ(pool.Get(), a);
  pool.Release(b);
  pool.Clear();
  Engine::Player::Tick();
  EXPECT_FALSE(b);
  // Clear destroys waiting components only: b goes, while a is still handed out and stays on the
  // holder, which itself survives.
  EXPECT_EQ(holder->GetComponents<Coin>().size(), 1u);
  EXPECT_EQ(pool.Count(), 1);

  // Once the host object is gone there is nothing to add a component to; Get then returns null and
  // writes one error line.
  Engine::Object::DestroyImmediate(*holder);
  EXPECT_FALSE(pool.Get());
  EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
}

}  // namespace
}  // namespace Velmarin::Testing
