#pragma once
// The level's referee, one per level template. It keeps the books of the running level
// (the enemies still alive, the bullets in flight, the player), decides when the level is
// won or lost, announces both on the event hub, sends the level's progression analytics,
// asks the ads bridge for an interstitial at a level end under a pacing rule, launches the
// store review prompt when the tenth level is won, and runs the short routines that restart
// the level or move to the next one.
//
// Start (before the level's first frame): `OnHideAllScreens`; the enemies are collected
// (direct children of `enemiesParent`, in child order, with an `Enemy` that is not dead);
// `OnEnemiesUpdated`; `OnLevelStarted(this)`; `CurrentLevelInstance` set; the review service
// looked up now when the core is initialized, else on `Core::InitializationSucceeded`.
//
// Ends:
// - won: `OnMovingFinished` (the player reached the exit) or `OnToWinScreenPressed`;
// - lost: 1 s of game time after `OnPlayerDead`, `OnRewardedPopupTimeExpired`, or the last
//   player bullet gone with no bullet in flight, the player out of ammo and an active enemy
//   left. Copies a multiplier has just made count as in flight before their first frame.
// A level ends once: the first of `LevelWinned` / `LevelFailed` decides it, later calls of
// either are ignored (a level failed cannot be won afterwards, nor banked, reported or
// paced twice). A restart builds a new referee, which may end again.
//
// `LevelWinned`: `OnLevelWinned(this)` (the wallet banks the pot), the level-complete event
// with the wallet as score, the review prompt at index 9, the interstitial pacing.
// `LevelFailed`: the level-fail event with the enemies not yet dead as score,
// `OnLevelFailed(this)`, the interstitial pacing.
// Pacing: nothing below level number `interstitialsStartsLevel`; otherwise a request needs
// `interstitialMinRepeatIntervalSeconds` of real time since the previous one
// (`AdsManager::adLastTimePlayed`, set at every request whether or not an ad shows).
//
// `OnProgressChanged` carries enemies killed / enemies at start; a level that started with
// no enemy reports 1.
//
// All waits are in game time; the routines die with the level object.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Modules/ServicesFacade/Interfaces/RateMe/IRateMeService.h"
#include "Game/Game/EventSubscriptions.h"
#include "Game/Game/Level/LevelSettings.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Vector2.h"
#include "Platform/Runtime/Event.h"
#include "Platform/Runtime/FieldList.h"

class Breakable;
class BulletController;
class Enemy;
class PlayerController;

class LevelBehaviour : public Engine::ScriptBehaviour {
 public:
  // The level's display name, passed with OnLevelLoaded.
  std::string levelName;
  // Enemy deaths heard in this level.
  std::int32_t enemiesDead = 0;
  // Enemies collected when the level started.
  std::int32_t enemiesOnLevelCount = 0;
  // Enemies still alive.
  std::vector<Engine::Ref<Enemy>> enemies;
  // Filled only by FindBreakables.
  std::vector<Engine::Ref<Breakable>> breakables;
  // Bullets in flight, of the player and of enemies.
  std::vector<Engine::Ref<BulletController>> bulletsOnLevel;
  // The level's player, learned from OnPlayerInitiated.
  Engine::Ref<PlayerController> player;
  // The object whose direct children are the level's enemies.
  Engine::Ref<Engine::Transform> enemiesParent;
  // The settings applied to this level; none before ApplySettings.
  std::optional<LevelSettings> levelSettings;
  // The review-prompt service, once found.
  std::shared_ptr<Velmarin::RateMe::IRateMeService> rateMeService;
  // Set when OnAllEnemiesAreDead has been raised.
  bool allEnemiesAreDead = false;
  // First level number at which an interstitial is requested.
  std::int32_t interstitialsStartsLevel = 15;
  // Minimum real time between two interstitial requests.
  float interstitialMinRepeatIntervalSeconds = 120.0f;
  // Authoring values the game does not read.
  Engine::Ref<Engine::GameObject> playerTemplate;
  float moveDuration = 2.0f;

  void ApplySettings(const LevelSettings& settings);
  void LevelWinned();
  void LevelFailed();
  float GetEnemyHealth() const;
  Engine::Vector2 GetPlayerDamage() const;
  std::int32_t GetActiveEnemiesCount() const;
  void LaunchReviewFlow();
  void NoAmmo();
  void FindBreakables();
  void TryPlayInterstitial();
  void GoToNextLevel();
  void RestartButtonPressed();

  // Whether LevelWinned or LevelFailed has run (the level's outcome is decided).
  bool HasEnded() const { return ended_; }

  static void VisitFields(System::FieldList<LevelBehaviour>& f) {
    f.Public("levelName", &LevelBehaviour::levelName);
    f.Public("enemiesParent", &LevelBehaviour::enemiesParent);
    f.Public("interstitialsStartsLevel", &LevelBehaviour::interstitialsStartsLevel);
    f.Public("interstitialMinRepeatIntervalSeconds", &LevelBehaviour::interstitialMinRepeatIntervalSeconds);
    f.Public("playerTemplate", &LevelBehaviour::playerTemplate);
    f.Public("moveDuration", &LevelBehaviour::moveDuration);
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SubscribeToEvents(bool subscribe);
  void CollectEnemies();
  void UpdateStatus();
  void OnCoreInitialized();

  void OnEnemyDie(Enemy* enemy);
  void OnBulletCreated(BulletController* bullet);
  void OnBulletDestroy(BulletController* bullet);
  void OnPlayerInitiated(PlayerController* initiated);
  void OnPlayerDead();
  void OnBreakableBreak(Breakable* breakable);
  void OnRewardedAmmoPressed();
  // Whether a bullet other than `going` is in the scene without being announced yet.
  static bool HasUnannouncedBullet(const BulletController* going);

  Engine::Routine OnPlayerDeadRoutine();
  Engine::Routine GoToNextLevelRoutine();
  Engine::Routine RestartLevel();

  EventSubscriptions subscriptions_;
  bool ended_ = false;
  bool waitingForCore_ = false;
  System::EventToken reviewFlowToken_ = 0;
};
