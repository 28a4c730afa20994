// The level referee: the books of a running level, its two ends (decided once), the
// progression analytics, the review prompt, the interstitial pacing and the routines that
// move on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Game/AdsManager.h"
#include "Game/Game/CurrentLevelInstance.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/Money/MoneyInstance.h"
#include "Platform/Engine/Player.h"
#include "Platform/Engine/Time.h"
#include "tests/Game/Flow/FlowTestSupport.h"
#include "tests/Game/Flow/LevelRig.h"

namespace FlowTesting {
namespace {

using Kind = GameAnalyticsSDK::GameAnalyticsEvent::Kind;

// Shared fixture for the referee tests. It adds nothing to FlowTest itself; the parameterized
// suites below derive from it and bring in their own case records.
class RefereeTest : public FlowTest {};

// Three enemies go in and two are listed: the dead one is skipped and the hidden one is kept, so
// entry 1 of the referee's list is entry 2 of the rig's. The event order is part of the contract:
// screens are hidden and the enemy list is published before the level is announced as started.
TEST_F(RefereeTest, StartCollectsTheLivingEnemiesAnnouncesTheLevelAndSetsTheHolders) {
  LevelRig rig = LevelRig::Make({EnemyState::active, EnemyState::dead, EnemyState::hidden});
  std::vector<std::size_t> announced;
  ActionManager::OnEnemiesUpdated.Add([&](const std::vector<Engine::Ref<Enemy>>& list) { announced.push_back(list.size()); });
  // Tracing begins before the player announces itself and before the first frame, so the trace
  // holds the player's event followed by what that frame raises.
  TraceHub();
  rig.InitiatePlayer(3);
  Engine::Player::Tick();

  ASSERT_EQ(rig.referee->enemies.size(), 2u);
  EXPECT_EQ(rig.referee->enemies[0].Get(), rig.enemies[0]);
  EXPECT_EQ(rig.referee->enemies[1].Get(), rig.enemies[2]);
  EXPECT_EQ(rig.referee->enemiesOnLevelCount, 2);
  EXPECT_EQ(announced, std::vector<std::size_t>{2u});
  const std::vector<std::string> expected = {"OnPlayerInitiated", "OnHideAllScreens", "OnEnemiesUpdated", "OnLevelStarted"};
  EXPECT_EQ(hub, expected);
  EXPECT_EQ(CurrentLevelInstance::levelBehaviour.Get(), rig.referee);
  EXPECT_EQ(CurrentLevelInstance::player.Get(), rig.player);
}

// Progress is the number of death events divided by the enemies counted at the start, here 2: 1/2,
// 2/2, then 3/2 for the repeated death. It is not clamped, so a listener can receive more than 1.
TEST_F(RefereeTest, TheLastDeathClearsTheLevelOnceAndReportsProgress) {
  LevelRig rig = LevelRig::Make({EnemyState::active, EnemyState::active});
  // The first frame lets the referee collect its enemies; the counts and fractions below depend on
  // that list.
  Engine::Player::Tick();
  std::vector<float> progress;
  ActionManager::OnProgressChanged.Add([&](float p) { progress.push_back(p); });
  TraceHub();

  rig.Kill(0);
  EXPECT_EQ(Raised("OnAllEnemiesAreDead"), 0u);
  rig.Kill(1);
  EXPECT_EQ(Raised("OnAllEnemiesAreDead"), 1u);
  // A death the referee did not list still counts and re-evaluates, but clears only once.
  ActionManager::OnEnemyDie(rig.enemies[1]);
  EXPECT_EQ(Raised("OnAllEnemiesAreDead"), 1u);
  EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f, 1.5f}));
  EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Enemies left: 1"));
  EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Enemies left: 0"));
}

TEST_F(RefereeTest, ALevelWithoutEnemiesIsClearedByTheFirstBrokenPropAndReportsFullProgress) {
  LevelRig rig = LevelRig::Make({});
  Engine::Player::Tick();
  std::vector<float> progress;
  ActionManager::OnProgressChanged.Add([&](float p) { progress.push_back(p); });
  TraceHub();
  EXPECT_EQ(Raised("OnAllEnemiesAreDead"), 0u);
  // A broken prop also makes the referee look at the enemies left, and with none on the level that
  // is enough to clear it. The null argument shows that the check does not depend on the prop.
  ActionManager::OnBreakableBreak(nullptr);
  EXPECT_EQ(Raised("OnAllEnemiesAreDead"), 1u);
  // An enemy from elsewhere dying: no division by zero, progress reads complete.
  LevelRig other = LevelRig::Make({EnemyState::active});
  ActionManager::OnEnemyDie(other.enemies[0]);
  ASSERT_FALSE(progress.empty());
  // The second rig brings its own referee to the same shared hub, so only the first report is
  // compared. It must read 1.0 although the first level counted 0 enemies.
  EXPECT_EQ(progress.front(), 1.0f);
}

struct AmmoCase {
  const char* name;
  std::vector<EnemyState> enemies;
  // What the player still holds after the shot: 0 makes the shot in the test the last one.
  std::int32_t bulletsLeft;
  // Adds a second bullet that is created but not destroyed, so the level still has one in flight
  // when the shot is gone.
  bool enemyBulletInFlight;
  BulletType destroyed;
  bool fails;
};

class OutOfAmmoTest : public RefereeTest, public ::testing::WithParamInterface<AmmoCase> {};

// Failing for lack of ammo needs four things at once: the destroyed bullet was the player's, the
// player has none left, no other bullet is in flight, and an active enemy remains. A hidden enemy
// is not enough.
TEST_P(OutOfAmmoTest, TheLastPlayerBulletFailsTheLevelOnlyWhenAnActiveEnemyIsLeft) {
  const AmmoCase& c = GetParam();
  LevelRig rig = LevelRig::Make(c.enemies);
  rig.InitiatePlayer(c.bulletsLeft);
  Engine::Player::Tick();
  TraceHub();
  BulletController& shot = LevelRig::MakeBullet(c.destroyed);
  // The bullet is announced as created first, because the referee keeps a list of bullets on the
  // level and the destroy event takes this one out again.
  ActionManager::OnBulletCreated(&shot);
  if (c.enemyBulletInFlight) ActionManager::OnBulletCreated(&LevelRig::MakeBullet(BulletType::Enemy));
  ActionManager::OnBulletDestroy(&shot);
  EXPECT_EQ(Raised("OnLevelFailed"), c.fails ? 1u : 0u);
  EXPECT_EQ(rig.referee->bulletsOnLevel.size(), c.enemyBulletInFlight ? 1u : 0u);
}

// The first row meets all the conditions and fails the level. Each later row changes exactly one
// of them against it, so a wrong result points at a single condition.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfAmmoTest,
    ::testing::Values(AmmoCase{"LastBulletActiveEnemy", {EnemyState::active}, 0, false, BulletType::Player, true},
                      AmmoCase{"BulletsLeft", {EnemyState::active}, 1, false, BulletType::Player, false},
                      AmmoCase{"OnlyHiddenEnemies", {EnemyState::hidden}, 0, false, BulletType::Player, false},
                      AmmoCase{"EnemyBulletStillFlying", {EnemyState::active}, 0, true, BulletType::Player, false},
                      AmmoCase{"EnemyBulletDestroyed", {EnemyState::active}, 0, false, BulletType::Enemy, false}),
    [](const ::testing::TestParamInfo<AmmoCase>& p) { return std::string(p.param.name); });

TEST_F(RefereeTest, PlayerDeathFailsTheLevelOneSecondOfGameTimeLater) {
  LevelRig rig = LevelRig::Make({EnemyState::active, EnemyState::hidden});
  Engine::Player::Tick();
  TraceHub();
  // At half speed one second of game time takes two real seconds. After 1.9 real seconds only 0.95
  // has passed in the game, and after 2.1 it is 1.05, so the failure must fall between the two
  // checks.
  Engine::Time::SetTimeScale(0.5f);
  ActionManager::OnPlayerDead();
  Engine::Player::RunFor(1.9);
  EXPECT_EQ(Raised("OnLevelFailed"), 0u);
  Engine::Player::RunFor(0.2);
  EXPECT_EQ(Raised("OnLevelFailed"), 1u);
  const auto fails = Sent(Kind::Progression);
  ASSERT_EQ(fails.size(), 1u);
  EXPECT_EQ(fails[0].eventId, "Fail:New_Input:Level_1:Level_Progress");
  // Hidden and active enemies count as left.
  EXPECT_EQ(fails[0].score, 2);
}

TEST_F(RefereeTest, ALevelEndsOnceSoAFailedLevelCannotBeWonOrBankedAgain) {
  LevelRig rig = LevelRig::Make({EnemyState::active});
  // With no bullets left in hand, the single shot below is the last one and its destruction fails
  // the level at once.
  rig.InitiatePlayer(0);
  Engine::Player::Tick();
  int banked = 0;
  // Both end events feed one counter, as a wallet that banks on either would hear them; a second
  // end of any kind would bank twice.
  ActionManager::OnLevelFailed.Add([&](LevelBehaviour*) { ++banked; });
  ActionManager::OnLevelWinned.Add([&](LevelBehaviour*) { ++banked; });
  TraceHub();
  BulletController& shot = LevelRig::MakeBullet(BulletType::Player);
  ActionManager::OnBulletCreated(&shot);
  ActionManager::OnBulletDestroy(&shot);  // out of ammo: failed
  ActionManager::OnPlayerDead();          // the enemy still kills the player
  rig.Kill(0);                            // and a late hit clears the level
  ActionManager::OnMovingFinished();
  ActionManager::OnToWinScreenPressed();
  // A player's death fails the level only after a one-second delay, so the run has to outlast that
  // delay to prove that no second failure arrives.
  Engine::Player::RunFor(2.0);

  EXPECT_EQ(Raised("OnLevelFailed"), 1u);
  EXPECT_EQ(Raised("OnLevelWinned"), 0u);
  EXPECT_EQ(banked, 1);
  EXPECT_EQ(SentIds(Kind::Progression), std::vector<std::string>{"Fail:New_Input:Level_1:Level_Progress"});
  EXPECT_TRUE(rig.referee->HasEnded());
}

TEST_F(RefereeTest, AWinSendsTheCompleteEventWithTheWalletAfterBanking) {
  LevelRig rig = LevelRig::Make({EnemyState::active});
  // The holder counts from 0 while the analytics id counts from 1, so index 4 is reported as
  // Level_5.
  GameInstance::currentLevelIndex = 4;
  Engine::Player::Tick();
  MoneyInstance::money = 70;
  // A wallet listener banks before the analytics event is sent.
  ActionManager::OnLevelWinned.Add([](LevelBehaviour*) { MoneyInstance::money += 30; });
  // Finishing the move already wins the level; the button press that follows must not send a
  // second Complete event. The score is read after the win listeners have run: 70 + 30 = 100.
  ActionManager::OnMovingFinished();
  ActionManager::OnToWinScreenPressed();
  const auto completes = Sent(Kind::Progression);
  ASSERT_EQ(completes.size(), 1u);
  EXPECT_EQ(completes[0].eventId, "Complete:New_Input:Level_5:Level_Progress");
  EXPECT_EQ(completes[0].score, 100);
}

TEST_F(RefereeTest, ApplySettingsAnnouncesAndLogsTheRecord) {
  LevelRig rig = LevelRig::Make({});
  std::vector<LevelSettings> heard;
  ActionManager::OnLevelSettingsUpdated.Add([&](const LevelSettings& s) { heard.push_back(s); });
  LevelSettings settings;
  settings.enemyHp = 2.1f;
  settings.breakableHp = 10.9f;
  settings.bulletCount = 6;
  settings.bulletsRicochetCount = 1;
  settings.bulletDamage = {130.0f, 162.5f};
  // One call has three effects: the record goes to the listeners, the getters read from it, and
  // two log messages are written, a title and then the fields.
  rig.referee->ApplySettings(settings);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], settings);
  EXPECT_EQ(rig.referee->GetEnemyHealth(), 2.1f);
  EXPECT_EQ(rig.referee->GetPlayerDamage(), (Engine::Vector2{130.0f, 162.5f}));
  const auto lines = log.Messages(Engine::LogType::Log);
  // The size is asserted before indexing from the end, since size() - 2 would wrap around on a
  // shorter list.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], " LevelSettingsUpdated");
  EXPECT_EQ(lines.back(),
            "bulletCount: 6\nbulletsRicochetCount: 1\nbulletDamage: (130.00, 162.50)\nenemyHp: 2.1\nbreakableHp: 10.9");
}

// The getters can be called before any settings are applied and before the first frame; they then
// return zeros.
TEST_F(RefereeTest, WithoutSettingsHealthAndDamageReadZero) {
  LevelRig rig = LevelRig::Make({});
  EXPECT_EQ(rig.referee->GetEnemyHealth(), 0.0f);
  EXPECT_EQ(rig.referee->GetPlayerDamage(), Engine::Vector2());
}

TEST_F(RefereeTest, NextLevelAndRestartRoutinesFadeThenAskTheLoader) {
  LevelRig rig = LevelRig::Make({});
  Engine::Player::Tick();
  std::vector<std::pair<std::string, double>> timeline;
  // Times are kept relative to this moment, after the first frame, so the expected delays do not
  // depend on how long the set-up ran.
  const double start = Engine::Time::ScaledTimeAsDouble();
  auto note = [&](const char* name) { timeline.emplace_back(name, Engine::Time::ScaledTimeAsDouble() - start); };
  ActionManager::FadeScreen.Add([&] { note("FadeScreen"); });
  ActionManager::OnNextLevelLoad.Add([&] { note("OnNextLevelLoad"); });
  ActionManager::OnRestartLevel.Add([&] { note("OnRestartLevel"); });

  ActionManager::OnNextLevelPressed();
  // Long enough for the first routine to finish at 1.1, so the restart begins at 1.5 with nothing
  // else pending.
  Engine::Player::RunFor(1.5);
  ActionManager::OnRestartLevelPressed();
  Engine::Player::RunFor(1.5);
  ASSERT_EQ(timeline.size(), 4u);
  EXPECT_EQ(timeline[0].first, "FadeScreen");
  // A routine resumes on a frame and can be late by up to one frame at 60 per second; the tiny
  // extra term absorbs rounding.
  EXPECT_NEAR(timeline[0].second, 0.1, 1.0 / 60.0 + 1e-6);
  EXPECT_EQ(timeline[1].first, "OnNextLevelLoad");
  EXPECT_NEAR(timeline[1].second, 1.1, 1.0 / 60.0 + 1e-6);
  EXPECT_EQ(timeline[2].first, "FadeScreen");
  EXPECT_NEAR(timeline[2].second, 1.5, 1e-6);  // at once, in the pressing call
  EXPECT_EQ(timeline[3].first, "OnRestartLevel");
  EXPECT_NEAR(timeline[3].second, 2.5, 1.0 / 60.0 + 1e-6);
}

TEST_F(RefereeTest, ADestroyedRefereeLeavesNoHandlerBehind) {
  // The count is taken before the rig exists, so the final comparison covers whatever the level
  // subscribed, both on the hub and on the core's start event.
  const std::size_t before = ActionManager::HandlerCount();
  LevelRig rig = LevelRig::Make({});
  Engine::Player::Tick();
  EXPECT_GT(ActionManager::HandlerCount(), before);
  EXPECT_GT(Core::InitializationSucceeded.Count(), 0u);
  Engine::Object::Destroy(*rig.root);
  // The handlers are counted only after another frame, which lets the destruction take effect.
  Engine::Player::Tick();
  EXPECT_EQ(ActionManager::HandlerCount(), before);
  EXPECT_EQ(Core::InitializationSucceeded.Count(), 0u);
}

// ---- Review prompt

struct ReviewCase {
  std::int32_t index;
  int launches;
};

// Runs the review prompt once for each level index, with the number of launches expected there.
class ReviewPromptTest : public RefereeTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewPromptTest, TheTenthLevelWonLaunchesTheReviewFlow) {
  StartCore({.rateMe = true});
  GameInstance::currentLevelIndex = GetParam().index;
  LevelRig rig = LevelRig::Make({});
  Engine::Player::Tick();
  // The single handler on the service's event belongs to the referee. The service outlives the
  // level, so the handler must be gone once the level is destroyed, as checked at the end.
  EXPECT_EQ(RateMe().ReviewFlowFinished().Count(), 1u);
  ActionManager::OnMovingFinished();
  EXPECT_EQ(ReviewRequests(), static_cast<std::size_t>(GetParam().launches));
  Engine::Object::Destroy(*rig.root);
  Engine::Player::Tick();
  EXPECT_EQ(RateMe().ReviewFlowFinished().Count(), 0u);
}

// Index 9 is the tenth level. Its neighbours 8 and 10 launch nothing, and 19 shows that the prompt
// does not repeat on the twentieth.
INSTANTIATE_TEST_SUITE_P(Levels, ReviewPromptTest,
                         ::testing::Values(ReviewCase{8, 0}, ReviewCase{9, 1}, ReviewCase{10, 0}, ReviewCase{19, 0}),
                         [](const ::testing::TestParamInfo<ReviewCase>& p) { return "Index" + std::to_string(p.param.index); });

TEST_F(RefereeTest, TheReviewServiceIsLookedUpWhenTheCoreStartsAfterTheLevel) {
  // The services are set up here without starting the core, so the level's first frame finds no
  // review service and the lookup has to wait for the core's start event.
  UseServices({.rateMe = true});
  GameInstance::currentLevelIndex = 9;
  LevelRig rig = LevelRig::Make({});
  Engine::Player::Tick();
  EXPECT_EQ(rig.referee->rateMeService, nullptr);
  Core::Initialize();
  ASSERT_TRUE(Core::IsInitialized());
  ASSERT_NE(rig.referee->rateMeService, nullptr);
  ActionManager::OnMovingFinished();
  EXPECT_EQ(ReviewRequests(), 1u);
}

TEST_F(RefereeTest, WithoutAReviewServiceTheWinWarnsOnceAndGoesOn) {
  StartCore({});
  GameInstance::currentLevelIndex = 9;
  LevelRig rig = LevelRig::Make({});
  Engine::Player::Tick();
  const auto warnings = log.Messages(Engine::LogType::Warning);
  // The warning is counted after the first frame and before the win, so it must already be in the
  // log when the level ends.
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "No IRateMeService is available in the project."), 1);
  ActionManager::OnMovingFinished();
  EXPECT_EQ(SentIds(Kind::Progression), std::vector<std::string>{"Complete:New_Input:Level_10:Level_Progress"});
}

// ---- Interstitial pacing

struct PacingCase {
  const char* name;
  std::int32_t levelIndex;
  // Real seconds since start at the level end, and the previous request's time (none: -120).
  double endAt;
  float lastRequest;
  bool requests;
};

class PacingTest : public RefereeTest, public ::testing::WithParamInterface<PacingCase> {};

// Index 14 is level fifteen, the first that may request. With the level ending at 150 seconds, a
// last request at 31 is 119 seconds old and blocks, while one at 29 is 121 seconds old and lets
// the next through. A request also stamps the current time; a refusal leaves the old stamp.
TEST_P(PacingTest, InterstitialsStartAtLevelFifteenAndKeepTheirInterval) {
  const PacingCase& c = GetParam();
  StartCore({.ads = true});
  Engine::GameObject::Create("Ads").AddComponent<AdsManager>();
  GameInstance::currentLevelIndex = c.levelIndex;
  LevelRig rig = LevelRig::Make({});
  Engine::Player::RunFor(c.endAt);
  // Set after the run, so that nothing done in those frames can replace the value under test.
  AdsManager::adLastTimePlayed = c.lastRequest;
  const float before = AdsManager::adLastTimePlayed;
  ActionManager::OnMovingFinished();
  const auto ads = Sent(Kind::Ad);
  EXPECT_EQ(ads.size(), c.requests ? 1u : 0u);
  if (c.requests) {
    EXPECT_EQ(ads[0].adPlacement, "between_levels");
    EXPECT_FLOAT_EQ(AdsManager::adLastTimePlayed, Engine::Time::RealtimeSinceStartup());
  } else {
    EXPECT_EQ(AdsManager::adLastTimePlayed, before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PacingTest,
    ::testing::Values(PacingCase{"LevelOne", 0, 1.0, -120.0f, false},
                      PacingCase{"LevelFourteen", 13, 1.0, -120.0f, false},
                      PacingCase{"FirstRequestAtFifteen", 14, 1.0, -120.0f, true},
                      PacingCase{"TooSoonAfterTheLast", 20, 150.0, 31.0f, false},
                      PacingCase{"IntervalPassed", 20, 150.0, 29.0f, true}),
    [](const ::testing::TestParamInfo<PacingCase>& p) { return std::string(p.param.name); });

TEST_F(RefereeTest, TheRequestTimeIsTakenAlsoWithoutAnAdsBridge) {
  GameInstance::currentLevelIndex = 30;
  LevelRig rig = LevelRig::Make({});
  // Moves the clock on, so that the final comparison can only hold if the request time was really
  // taken.
  Engine::Player::RunFor(5.0);
  ActionManager::OnMovingFinished();
  EXPECT_TRUE(Sent(Kind::Ad).empty());
  EXPECT_FLOAT_EQ(AdsManager::adLastTimePlayed, Engine::Time::RealtimeSinceStartup());
}

}  // namespace
}  // namespace FlowTesting
