/*
 * Checks the static events of ActionManager: who is called on a raise, in what order, and when a
 * registration ends. Two listener components register themselves in Awake and write what they hear
 * to one shared log, which the tests compare with the expected lines after raising events. The
 * events and the log are static and outlive a single test, so the fixture clears the log around
 * each one. Destroying an object takes effect only at the next Player::Tick, so tests of removal
 * tick before they raise again.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Game/Game/ActionManager.h"
#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "tests/Game/GameTest.h"

namespace {

using GameTesting::GameTest;

// What a listener heard, in order.
std::vector<std::string>& Heard() {
  // Built on first use and kept for the whole run, so entries stay until a test or the fixture
  // clears them.
  static std::vector<std::string> heard;
  return heard;
}

// A component that listens to three events from its creation to its destruction.
class HudListener : public Engine::ScriptBehaviour {
 public:
  void OnLowAmmo() { Heard().push_back(GetName() + ":OnLowAmmo"); }
  void OnLevelLoaded(std::int32_t number, const std::string& name) {
    Heard().push_back(GetName() + ":OnLevelLoaded " + std::to_string(number) + " " + name);
  }
  void OnAiming(bool aiming) { Heard().push_back(GetName() + (aiming ? ":OnAiming True" : ":OnAiming False")); }

 protected:
  void Awake() override {
    subscriptions_.Add(ActionManager::OnLowAmmo, this, &HudListener::OnLowAmmo);
    subscriptions_.Add(ActionManager::OnLevelLoaded, this, &HudListener::OnLevelLoaded);
    subscriptions_.Add(ActionManager::OnAiming, this, &HudListener::OnAiming);
  }
  // Drops just the registrations made through subscriptions_; one added directly on the event for
  // the same object and member stays.
  void OnDestroy() override { subscriptions_.RemoveAll(); }

 private:
  EventSubscriptions subscriptions_;
};

// A component that subscribes and unsubscribes by identity, the plain way.
class PlainListener : public Engine::ScriptBehaviour {
 public:
  void OnShoot() { Heard().push_back(GetName() + ":OnShoot"); }

 protected:
  // Add and Remove must name the same object and member, since that pair is what finds the
  // registration again.
  void Awake() override { ActionManager::OnShoot.Add(this, &PlainListener::OnShoot); }
  void OnDestroy() override { ActionManager::OnShoot.Remove(this, &PlainListener::OnShoot); }
};

template <class T>
T& Make(const std::string& name) {
  // Awake has run by the time this returns, so tests can raise events at once. The reference must
  // not be used after the tick that destroys its object.
  return Engine::GameObject::Create(name).AddComponent<T>();
}

// Records every raise of every hub event but one by name.
void RecordAllExcept(std::string_view skipped, std::vector<std::string>& trace) {
  ActionManager::ForEachEvent([&](std::string_view name, auto& event) {
    // The events take different arguments, so the handler accepts and ignores whatever it is
    // given. It holds trace by reference, so trace must outlive every raise that can reach it.
    if (name != skipped) event.Add([&trace, name](auto&&...) { trace.emplace_back(name); });
  });
}

class ActionManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Heard().clear();
  }
  void TearDown() override {
    // The base goes first, so that anything logged while it shuts down is cleared too.
    GameTest::TearDown();
    Heard().clear();
  }
};

TEST_F(ActionManagerTest, ListsEveryEventOnceUnderItsExactName) {
  std::set<std::string> names;
  // Addresses are kept as untyped pointers because the events differ in type. A name listed twice
  // shrinks the first set, an event listed under two names shrinks this one.
  std::set<const void*> events;
  ActionManager::ForEachEvent([&](std::string_view name, const auto& event) {
    names.emplace(name);
    events.insert(&event);
  });
  EXPECT_EQ(names.size(), ActionManager::EventCount);
  EXPECT_EQ(events.size(), ActionManager::EventCount);
  for (const char* name : {"FadeScreen", "onSpawnWinScreenHoles", "OnLevelWinned", "OnEnemyHitted", "OnEnemiesFinded",
                           "OnRewardedPopupTimeExpired", "OnLevelSinkTransition", "OnLevelSinkEnd"})
    EXPECT_TRUE(names.count(name)) << name;
}

TEST_F(ActionManagerTest, RaisingWithoutHandlersDoesNothingAndRaisesNothingElse) {
  std::vector<std::string> trace;
  RecordAllExcept("OnLowAmmo", trace);
  ActionManager::OnLowAmmo();
  ActionManager::OnLowAmmo.Invoke();
  EXPECT_TRUE(trace.empty());
  // Shows that the recorders do work, so the empty trace above means something.
  ActionManager::OnShoot();
  EXPECT_EQ(trace, std::vector<std::string>{"OnShoot"});
}

TEST_F(ActionManagerTest, HandlersRunInOrderWithTheRaisesArguments) {
  Make<HudListener>("A");
  Make<HudListener>("B");
  ActionManager::OnLevelLoaded(58, "Canyon");
  ActionManager::OnAiming(true);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"A:OnLevelLoaded 58 Canyon", "B:OnLevelLoaded 58 Canyon",
                                               "A:OnAiming True", "B:OnAiming True"}));
}

TEST_F(ActionManagerTest, TheSameHandlerTwiceRunsTwiceAndOneRemovalLeavesOne) {
  auto& listener = Make<PlainListener>("P");
  // Awake already registered this pair, so this is the second registration and one raise logs two
  // lines.
  ActionManager::OnShoot.Add(&listener, &PlainListener::OnShoot);
  ActionManager::OnShoot();
  EXPECT_EQ(Heard().size(), 2u);
  ActionManager::OnShoot.Remove(&listener, &PlainListener::OnShoot);
  Heard().clear();
  ActionManager::OnShoot();
  EXPECT_EQ(Heard(), std::vector<std::string>{"P:OnShoot"});
  // Removing what is not registered does nothing.
  ActionManager::OnShoot.Remove(&listener, &PlainListener::OnShoot);
  // The Remove just above took the last of the two registrations, so this one finds none and
  // returns false.
  EXPECT_FALSE(ActionManager::OnShoot.Remove(&listener, &PlainListener::OnShoot));
}

TEST_F(ActionManagerTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  std::vector<std::string> calls;
  // Zero marks "not added yet", so the first handler adds the late one on the first raise only.
  System::EventToken late = 0;
  System::EventToken second = 0;
  // Captures by reference because second gets its token only after this handler is registered.
  ActionManager::OnAmmoPickup.Add([&] {
    calls.push_back("first");
    if (late == 0) late = ActionManager::OnAmmoPickup.Add([&] { calls.push_back("late"); });
    ActionManager::OnAmmoPickup.Remove(second);
  });
  second = ActionManager::OnAmmoPickup.Add([&] { calls.push_back("second"); });

  // The first raise adds "late" and removes "second", yet still runs "second" and not "late". The
  // next raise shows both changes, and removing the stale token again does no harm.
  ActionManager::OnAmmoPickup();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  ActionManager::OnAmmoPickup();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(ActionManagerTest, ADestroyedComponentNoLongerHearsAnything) {
  auto& leaving = Make<HudListener>("Leaving");
  Make<HudListener>("Staying");
  // Two listeners with three registrations each make 6; after one is destroyed, 3 remain.
  const std::size_t handlers = ActionManager::HandlerCount();
  ASSERT_EQ(handlers, 6u);

  Engine::Object::Destroy(leaving.GetGameObject());
  // The engine destroys objects at the end of the frame: until then it still listens.
  ActionManager::OnLowAmmo();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Leaving:OnLowAmmo", "Staying:OnLowAmmo"}));

  Engine::Player::Tick();
  Heard().clear();
  ActionManager::OnLowAmmo();
  ActionManager::OnLevelLoaded(1, "First");
  ActionManager::OnAiming(false);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Staying:OnLowAmmo", "Staying:OnLevelLoaded 1 First",
                                               "Staying:OnAiming False"}));
  EXPECT_EQ(ActionManager::HandlerCount(), 3u);
}

TEST_F(ActionManagerTest, RemovalByIdentityTakesOnlyTheDestroyedObjectsRegistration) {
  auto& first = Make<PlainListener>("First");
  Make<PlainListener>("Second");
  Engine::Object::Destroy(first.GetGameObject());
  Engine::Player::Tick();
  // Both components registered the same member function, so only the object tells their
  // registrations apart.
  ActionManager::OnShoot();
  EXPECT_EQ(Heard(), std::vector<std::string>{"Second:OnShoot"});
}

TEST_F(ActionManagerTest, SubscriptionsRemoveOnlyTheirOwnRegistrations) {
  auto& listener = Make<HudListener>("L");
  // Someone else registered the same object and member.
  ActionManager::OnLowAmmo.Add(&listener, &HudListener::OnLowAmmo);
  Engine::Object::Destroy(listener.GetGameObject());
  Engine::Player::Tick();
  // Of four registrations, three went with the component's own subscriptions; the one added by
  // hand remains.
  EXPECT_EQ(ActionManager::OnLowAmmo.Count(), 1u);
  EXPECT_EQ(ActionManager::HandlerCount(), 1u);
  // The remaining handler still points at the destroyed listener, so it must go before anything
  // raises OnLowAmmo again.
  ActionManager::OnLowAmmo.Clear();
}

TEST_F(ActionManagerTest, AComponentDroppedWithoutItsDestroyCallbackLeavesNoHandler) {
  Make<HudListener>("Dropped");
  ASSERT_EQ(ActionManager::HandlerCount(), 3u);
  Engine::Player::Reset();  // drops every object without callbacks
  // OnDestroy never ran here, so the release of the registrations cannot depend on that callback
  // alone.
  EXPECT_EQ(ActionManager::HandlerCount(), 0u);
}

TEST_F(ActionManagerTest, RemoveAllHandlersEmptiesEveryEvent) {
  std::vector<std::string> trace;
  RecordAllExcept("", trace);
  // One recorder per event makes the total equal EventCount, so the zero below covers every event.
  ASSERT_EQ(ActionManager::HandlerCount(), ActionManager::EventCount);
  ActionManager::RemoveAllHandlers();
  EXPECT_EQ(ActionManager::HandlerCount(), 0u);
}

}  // namespace
