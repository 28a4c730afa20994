/*
 * Tests the static game event log: how entries are stamped, stored, logged and passed to
 * subscribers, and what a reset clears. Entries go in through GameEventAdd and are read back from
 * GameEvents(), from a Collector subscribed by delegate, or from the captured console. Engine time
 * moves only when a test ticks the player, so entries added between two ticks share a millisecond.
 * Log and subscriber list are static, hence StaticsReset on both sides of each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Game/WIP/GameEventManager.h"
#include "Game/WIP/GameEventTesting.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "tests/Game/GameTest.h"

namespace {

using Engine::LogType;
using GameTesting::GameTest;

void Add(GameEventType type) { GameEventManager::GameEventAdd(type, 0, 0, 0, 0, false, false, "", "", nullptr); }

std::uint64_t UtcMsSinceBase() {
  const auto now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Needs a system clock later than BaseUnixTimeMs, as the unsigned subtraction would otherwise
  // wrap to a huge number.
  return static_cast<std::uint64_t>(now) - GameEventManager::BaseUnixTimeMs;
}

class Collector {
 public:
  void OnGameEvent(const GameEvent& e) { heard.push_back(e); }
  std::vector<GameEvent> heard;
};

// A fresh engine on its virtual clock (1/60 s frames) and an empty event log.
class GameEventManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameEventManager::StaticsReset();
  }
  void TearDown() override {
    // Subscribed Collectors are locals of the test body and already gone here; dropping their
    // delegates keeps a later entry from reaching a dead object.
    GameEventManager::StaticsReset();
    GameTest::TearDown();
  }
};

TEST_F(GameEventManagerTest, EntriesOfOneMillisecondCountUpAndANewMillisecondStartsAtZero) {
  Add(GameEventType::LEVEL_STARTED);
  Add(GameEventType::MONEY_PICK);
  Add(GameEventType::MONEY_PICK);
  Engine::Player::Tick();  // 16.67 ms later
  Add(GameEventType::LEVEL_WIN);
  Engine::Player::Tick();  // 33.33 ms since start
  Add(GameEventType::LEVEL_FINISHED);

  const auto& events = GameEventManager::GameEvents();
  ASSERT_EQ(events.size(), 5u);
  const std::uint64_t base = GameEventManager::InitialTimeSpanMs();
  // Milliseconds and counter of each entry. Fractions are cut off, so 16.67 ms counts as 16 and
  // 33.33 ms as 33, and the counter falls back to 0 with each new millisecond.
  const std::uint64_t expected[][2] = {{base, 0}, {base, 1}, {base, 2}, {base + 16, 0}, {base + 33, 0}};
  for (std::size_t i = 0; i < events.size(); ++i) {
    // The time sits above the low 16 bits and the counter within them, so stamps sort by time
    // first and by order of adding second. The third entry, for example, is (base << 16) | 2.
    EXPECT_EQ(events[i].timestamp, (expected[i][0] << 16) | expected[i][1]) << i;
    EXPECT_EQ(events[i].TimeMs(), expected[i][0]) << i;
  }
  EXPECT_EQ(events[1].timestamp - events[0].timestamp, 1u);
}

TEST_F(GameEventManagerTest, TheBaseIsTheUtcMillisecondsSince2024AtFirstUseAndSurvivesTheReset) {
  const std::uint64_t base = GameEventManager::InitialTimeSpanMs();
  // The clock is read after the base was taken, so the base can be equal or smaller, but not
  // larger.
  EXPECT_LE(base, UtcMsSinceBase());
  EXPECT_GT(base, 0u);
  GameEventManager::StaticsReset();
  EXPECT_EQ(GameEventManager::InitialTimeSpanMs(), base);
}

TEST_F(GameEventManagerTest, AnEntryWithoutSubscribersIsKeptAndLoggedOnly) {
  GameEventManager::GameEventAdd(GameEventType::LEVEL_LOOSE, 3, 4, 1.5f, 2.5f, true, false, "Level_3", "boss",
                                 System::Boxed(42));
  const auto& events = GameEventManager::GameEvents();
  ASSERT_EQ(events.size(), 1u);
  const GameEvent& e = events[0];
  EXPECT_EQ(e.gameEventType, GameEventType::LEVEL_LOOSE);
  EXPECT_EQ(e.iVal1, 3);
  EXPECT_EQ(e.iVal2, 4);
  EXPECT_EQ(e.fVal1, 1.5f);
  EXPECT_EQ(e.fVal2, 2.5f);
  EXPECT_TRUE(e.bVal1);
  EXPECT_FALSE(e.bVal2);
  EXPECT_EQ(e.sVal1, "Level_3");
  EXPECT_EQ(e.sVal2, "boss");
  EXPECT_EQ(e.customData.ToString(), "42");
  // The line shows the plain milliseconds, not the packed timestamp, and it is the only one
  // logged.
  EXPECT_EQ(log.Messages(), std::vector<std::string>{"[GameEventManager] GameEventAdd time: " +
                                                     std::to_string(e.TimeMs()) + " type: LEVEL_LOOSE"});
}

TEST_F(GameEventManagerTest, SubscribersHearEveryEntryUntilTheyUnsubscribe) {
  Collector a;
  Collector b;
  GameEventManager::SubscribeToGameEvents(OnGameEventDelegate(&a, &Collector::OnGameEvent));
  GameEventManager::SubscribeToGameEvents(OnGameEventDelegate(&b, &Collector::OnGameEvent));
  // Subscribing the same delegate twice is kept as two subscriptions, so `b` hears each entry
  // twice.
  GameEventManager::SubscribeToGameEvents(OnGameEventDelegate(&b, &Collector::OnGameEvent));
  Add(GameEventType::GAME_STARTED);
  EXPECT_EQ(a.heard.size(), 1u);
  EXPECT_EQ(b.heard.size(), 2u);
  EXPECT_EQ(a.heard[0].timestamp, GameEventManager::GameEvents()[0].timestamp);

  // Removes one of the two subscriptions of `b`. The next entry reaches it once, 2 + 1 = 3, while
  // `a` stays at 1.
  GameEventManager::UnsubscribeFromGameEvents(OnGameEventDelegate(&b, &Collector::OnGameEvent));
  GameEventManager::UnsubscribeFromGameEvents(OnGameEventDelegate(&a, &Collector::OnGameEvent));
  Add(GameEventType::GAME_PAUSED);
  EXPECT_EQ(a.heard.size(), 1u);
  EXPECT_EQ(b.heard.size(), 3u);
  EXPECT_EQ(GameEventManager::SubscriberCount(), 1u);
}

TEST_F(GameEventManagerTest, TheResetEmptiesTheLogAndDropsTheSubscribers) {
  Collector a;
  GameEventManager::SubscribeToGameEvents(OnGameEventDelegate(&a, &Collector::OnGameEvent));
  Add(GameEventType::GAME_LOADED);
  Add(GameEventType::GAME_LOADED);
  GameEventManager::StaticsReset();
  EXPECT_TRUE(GameEventManager::GameEvents().empty());
  EXPECT_EQ(GameEventManager::SubscriberCount(), 0u);
  // The counter starts again too.
  Add(GameEventType::GAME_LOADED);
  // No tick lies between, so the millisecond is unchanged and a surviving counter would give 2
  // here. The 0 comes from the reset, not from a new millisecond.
  EXPECT_EQ(GameEventManager::GameEvents()[0].Increment(), 0u);
  EXPECT_EQ(a.heard.size(), 2u) << "nothing after the reset";
}

TEST_F(GameEventManagerTest, TheTestComponentLogsItsLifeAndTheEntriesItHearsWhileEnabled) {
  auto& tester = Engine::GameObject::Create("Tester").AddComponent<GameEventTesting>();
  // Lets the component's Start run before the first entry, which fixes the order of the expected
  // lines.
  Engine::Player::Tick();
  Add(GameEventType::BOX_MAP_OPEN);
  tester.SetEnabled(false);
  Add(GameEventType::BOX_LEVEL_OPEN);

  std::vector<std::string> lines;
  // GameEventAdd logs a line of its own for each entry, so only the component's lines are kept.
  for (const auto& line : log.Messages())
    if (line.starts_with("[GameEventTesting]")) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"[GameEventTesting] Awake", "[GameEventTesting] OnEnable",
                                             "[GameEventTesting] Start", "[GameEventTesting] OnGameEvent: BOX_MAP_OPEN",
                                             "[GameEventTesting] OnDisable"}));
  // Disabling the component removed its subscription, which is why BOX_LEVEL_OPEN is missing
  // above.
  EXPECT_EQ(GameEventManager::SubscriberCount(), 0u);
}

}  // namespace
