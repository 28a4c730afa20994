#pragma once
// The autoplay bot of the headless player: it plays the running game as a player would,
// through the engine's scripted input only (a finger goes down, drags back, lifts), and
// keeps a record of every level it played.
//
//   AutoplayBot bot({.levels = 8, .seed = 7});
//   bot.LevelFinished.Add([](const AutoplayBot::LevelResult& r) { Print(r); });
//   bot.Start();                                   // after Engine::Player::Boot()
//   while (!bot.Finished()) Engine::Player::RunFrames(60);
//
// Each frame (a PostFrame hook) it looks at the running level:
// - when nothing is in flight, no input is queued, the character has bullets and the level
//   has been quiet for `settleSeconds`, it plans a shot: it traces candidate headings from
//   the muzzle through the level's colliders with the bullets' rules (plain walls and the
//   level bounds stop, reflective walls, weights and solid props reflect, every reflection
//   and damaging hit spends one ricochet) and takes the heading whose path hurts the most
//   active enemies (the ones closest to the character first; explosives and lightning
//   crates next to them count too; when no path reaches an enemy it waits up to
//   `patienceSeconds` for moving enemies to come into reach); it then drags
//   from the middle of the screen opposite to that heading, as the aiming control expects;
// - when the last-bullet offer (`RewardedPopupBehaviour`) is open and `acceptOffers` is set,
//   it takes it as a player does: a finger tap (down, then up) at the middle of the offer's
//   "+3 AMMO" button, through the scripted input and the event system; after the tap it
//   shoots no more until the reward comes (OnAmmoPickup) or `offerWaitSeconds` of unscaled
//   time have passed. With `acceptOffers` off it leaves the offer alone and plays on;
// - when the level is won (the character walked out) or lost, it waits `endPauseSeconds`;
//   then, when `buyUpgrades` is set, it shops on the end screen as a player does: while an
//   open upgrade row's buy button is interactive (the wallet covers the next price), it taps
//   the middle of the cheapest such button (ties: the first row), one tap at a time through
//   the scripted input and the event system, and records each purchase that the tap made;
//   a tap that buys nothing ends the shopping. Then it presses on as the end screens'
//   buttons do: the next level after a win, the same level again after a loss;
// - a level that has not ended after `levelTimeLimitSeconds` on the unscaled clock (the
//   virtual clock in the headless player, which also runs while the game is frozen at time
//   scale 0) is recorded as lost, with `timedOut` set, and restarted, so a level that can
//   never end cannot hang the run.
// The run is over after `levels` levels. The seed drives the bot's own choices (ties and
// shots when nothing is in reach); the caller seeds the engine's random generator.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Game/Game/EventSubscriptions.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/Event.h"

class LevelBehaviour;
class PlayerController;
class RewardedPopupBehaviour;
class UpgradeElement;

class AutoplayBot {
 public:
  struct Options {
    std::int32_t levels = 3;
    std::uint32_t seed = 1;
    float levelTimeLimitSeconds = 180.0f;
    float settleSeconds = 0.75f;
    float endPauseSeconds = 1.0f;
    // How long to wait, when no path reaches an enemy, before shooting anyway.
    float patienceSeconds = 4.0f;
    // Length of the pull-back drag, in screen pixels.
    float dragPixels = 160.0f;
    // Whether the bot taps the last-bullet offer's button while the offer is open.
    bool acceptOffers = true;
    // After the tap, how long (unscaled) the bot waits for the reward before shooting again.
    float offerWaitSeconds = 15.0f;
    // Whether the bot buys the upgrades it can afford on the end screens.
    bool buyUpgrades = true;
  };

  struct LevelResult {
    std::int32_t levelNumber = 0;
    std::string levelName;
    bool won = false;
    // The level did not end within the time limit (counted as lost).
    bool timedOut = false;
    // The character was killed during the level.
    bool playerKilled = false;
    std::int32_t shots = 0;
    // Coins the wallet gained with this level.
    std::int32_t coins = 0;
    // Unscaled time the level took.
    double seconds = 0.0;
    // Times the last-bullet offer opened during the level, and times the bot's tap on its
    // button reached the game (OnRewardedAmmoPressed).
    std::int32_t offersShown = 0;
    std::int32_t offersTaken = 0;
    // The upgrades bought on the end screen after the level, in order (their names as the
    // rows show them), with the price paid for each.
    std::vector<std::pair<std::string, float>> upgradesBought;
    // The analytics events the game sent during the level, as the SDK sent them.
    std::vector<std::string> analytics;
  };

  // One candidate shot.
  struct ShotPlan {
    // Degrees about the vertical axis; 0 along +z, 90 along +x.
    float yaw = 0.0f;
    float score = 0.0f;
  };

  explicit AutoplayBot(Options options);
  ~AutoplayBot();
  AutoplayBot(const AutoplayBot&) = delete;
  AutoplayBot& operator=(const AutoplayBot&) = delete;

  // Starts watching the game (a frame hook) and listening to the hub.
  void Start();
  void Stop();
  bool Finished() const { return static_cast<std::int32_t>(results_.size()) >= options_.levels; }
  const std::vector<LevelResult>& Results() const { return results_; }
  // The record of the level being played so far.
  const LevelResult& Current() const { return current_; }

  // Raised when a level's record is complete.
  System::Event<const LevelResult&> LevelFinished;

  // The best heading from the character's muzzle in the running level (none without a
  // character). Exposed for tests.
  static std::optional<ShotPlan> PlanShot(const LevelBehaviour& level, const PlayerController& player,
                                          std::int32_t ricochets);
  // The screen drag (from, to) that aims a character at `yaw` under the main camera.
  static std::pair<Engine::Vector2, Engine::Vector2> DragForYaw(float yaw, float dragPixels);
  // The screen point (the middle) of the open last-bullet offer's reward button; none when
  // the offer is closed or has no such button. Exposed for tests.
  static std::optional<Engine::Vector2> OfferButtonPoint(const RewardedPopupBehaviour& popup);
  // The open upgrade row whose buy button the bot taps next (the cheapest interactive one,
  // ties: the first), with the screen point of that button's middle; none when no shown row
  // can be bought. Exposed for tests.
  static std::optional<std::pair<UpgradeElement*, Engine::Vector2>> NextUpgradeTap();
  // How a bullet's path along a heading scores (exposed for tests).
  static float ScoreHeading(Engine::Vector3 origin, Engine::Vector3 heading, std::int32_t ricochets);

 private:
  enum class Phase { WaitingForLevel, Playing, Ended, Restarting };

  void OnFrame();
  void BeginLevel(LevelBehaviour& level);
  void FinishLevel(bool won, bool timedOut);
  void TryShoot(LevelBehaviour& level, PlayerController& player);
  void OnLevelEnded(LevelBehaviour* level, bool won);
  // Watches the offer (counts its openings) and taps it; true while the bot should not shoot.
  bool HandleOffer(double clock);
  // Buys what the wallet affords on the end screen; true while a tap is under way.
  bool Shop();

  Options options_;
  std::mt19937 random_;
  EventSubscriptions subscriptions_;
  std::uint64_t frameHook_ = 0;

  Phase phase_ = Phase::WaitingForLevel;
  Engine::Ref<LevelBehaviour> level_;
  LevelBehaviour* lastLevel_ = nullptr;
  LevelResult current_;
  double levelStartTime_ = 0.0;
  double quietSince_ = 0.0;
  double endedAt_ = 0.0;
  std::int32_t moneyAtStart_ = 0;
  std::size_t analyticsAtStart_ = 0;
  std::optional<bool> outcome_;
  Engine::Ref<RewardedPopupBehaviour> popup_;
  bool offerOpen_ = false;
  bool offerTapped_ = false;
  std::optional<double> tappedAt_;
  // Shopping after the level: the row tapped last and its purchase count before the tap.
  bool coinsCounted_ = false;
  bool shoppingDone_ = false;
  Engine::Ref<UpgradeElement> shopRow_;
  std::int32_t shopCountBefore_ = 0;
  float shopPrice_ = 0.0f;
  std::vector<LevelResult> results_;
};
