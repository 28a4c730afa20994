/*
 * Runs one level from its start to its result and on to the next load. `Awake` subscribes to the
 * game's events, and `Start` collects the enemies and announces the level. Deaths and broken
 * objects shrink the lists and lead to `UpdateStatus`, which reports a cleared level but does not
 * win it: the win comes with the end of the walk or the win screen button. A loss comes from spent
 * ammunition, the player's death or an expired popup. `ended_` lets only the first result count.
 */
#include "Game/Game/Level/LevelBehaviour.h"

#include <algorithm>

#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Game/AdsManager.h"
#include "Game/Game/ActionManager.h"
#include "Game/Game/CurrentLevelInstance.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Game/Game/Money/MoneyInstance.h"
#include "Game/Managers/GameAnalyticsManager.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Time.h"
#include "Platform/Engine/Tweening/DOTween.h"
#include "Platform/Engine/YieldInstructions.h"
#include "Platform/Runtime/Format.h"

namespace {

// Removes the first entry naming `target` (nothing when absent).
template <class T>
void RemoveFirst(std::vector<Engine::Ref<T>>& list, const Engine::Ref<T>& target) {
  const auto it = std::find(list.begin(), list.end(), target);
  if (it != list.end()) list.erase(it);
}

}  // namespace

void LevelBehaviour::Awake() { SubscribeToEvents(true); }

void LevelBehaviour::OnDestroy() {
  SubscribeToEvents(false);
  // This handler was added to the core directly, not through `subscriptions_`, so `RemoveAll` does
  // not cover it and it must be removed by hand before the object goes.
  if (waitingForCore_) {
    Core::InitializationSucceeded.Remove(this, &LevelBehaviour::OnCoreInitialized);
    waitingForCore_ = false;
  }
  // Token 0 stands for no subscription.
  if (rateMeService && reviewFlowToken_ != 0) rateMeService->ReviewFlowFinished().Remove(reviewFlowToken_);
  reviewFlowToken_ = 0;
  Engine::Tweening::DOTween::Kill(GetTransform());
}

void LevelBehaviour::SubscribeToEvents(bool subscribe) {
  if (!subscribe) {
    subscriptions_.RemoveAll();
    return;
  }
  subscriptions_.Add(ActionManager::OnEnemyDie, this, &LevelBehaviour::OnEnemyDie);
  subscriptions_.Add(ActionManager::OnBulletCreated, this, &LevelBehaviour::OnBulletCreated);
  subscriptions_.Add(ActionManager::OnBulletDestroy, this, &LevelBehaviour::OnBulletDestroy);
  subscriptions_.Add(ActionManager::OnPlayerInitiated, this, &LevelBehaviour::OnPlayerInitiated);
  subscriptions_.Add(ActionManager::OnPlayerDead, this, &LevelBehaviour::OnPlayerDead);
  subscriptions_.Add(ActionManager::OnBreakableBreak, this, &LevelBehaviour::OnBreakableBreak);
  // Two events lead to the win, and either may come first; `ended_` makes the second do nothing.
  subscriptions_.Add(ActionManager::OnMovingFinished, this, &LevelBehaviour::LevelWinned);
  subscriptions_.Add(ActionManager::OnToWinScreenPressed, this, &LevelBehaviour::LevelWinned);
  subscriptions_.Add(ActionManager::OnRewardedPopupTimeExpired, this, &LevelBehaviour::LevelFailed);
  subscriptions_.Add(ActionManager::OnNextLevelPressed, this, &LevelBehaviour::GoToNextLevel);
  subscriptions_.Add(ActionManager::OnToCityPressed, this, &LevelBehaviour::GoToNextLevel);
  subscriptions_.Add(ActionManager::OnRestartLevelPressed, this, &LevelBehaviour::RestartButtonPressed);
  subscriptions_.Add(ActionManager::OnRewardedAmmoPressed, this, &LevelBehaviour::OnRewardedAmmoPressed);
}

// ---- Settings

void LevelBehaviour::ApplySettings(const LevelSettings& settings) {
  // Stored before the event is raised, so a handler that asks for `GetEnemyHealth` or
  // `GetPlayerDamage` already gets the new values.
  levelSettings = settings;
  if (ActionManager::OnLevelSettingsUpdated.HasHandlers()) ActionManager::OnLevelSettingsUpdated(*levelSettings);
  const LevelSettings& applied = *levelSettings;
  Engine::Debug::Log(" LevelSettingsUpdated");
  Engine::Debug::Log(System::Format(
      "bulletCount: {0}\nbulletsRicochetCount: {1}\nbulletDamage: ({2:F2}, {3:F2})\nenemyHp: {4}\nbreakableHp: {5}",
      applied.bulletCount, applied.bulletsRicochetCount, applied.bulletDamage.x, applied.bulletDamage.y, applied.enemyHp,
      applied.breakableHp));
}

// Until `ApplySettings` has run there are no settings, and the answer is 0, as it is a default
// vector for the damage below.
float LevelBehaviour::GetEnemyHealth() const { return levelSettings ? levelSettings->enemyHp : 0.0f; }

Engine::Vector2 LevelBehaviour::GetPlayerDamage() const {
  return levelSettings ? levelSettings->bulletDamage : Engine::Vector2();
}

// ---- Start

void LevelBehaviour::Start() {
  if (ActionManager::OnHideAllScreens.HasHandlers()) ActionManager::OnHideAllScreens();
  // The list and the count must be ready before `OnLevelStarted`, whose handlers may read them
  // from the level. `CurrentLevelInstance` is filled only afterwards, so those handlers should use
  // the level they are given.
  CollectEnemies();
  if (ActionManager::OnLevelStarted.HasHandlers()) ActionManager::OnLevelStarted(this);
  CurrentLevelInstance::player = player;
  CurrentLevelInstance::levelBehaviour = this;
  // The core may be ready before or after the level starts; in the second case the same method
  // runs once the core reports success.
  if (Core::IsInitialized()) {
    OnCoreInitialized();
  } else {
    Core::InitializationSucceeded.Add(this, &LevelBehaviour::OnCoreInitialized);
    waitingForCore_ = true;
  }
}

void LevelBehaviour::CollectEnemies() {
  enemies.clear();
  if (Engine::Transform* parent = enemiesParent.Get()) {
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
      // Only direct children of the parent are looked at, so an enemy nested deeper is not
      // counted. Hidden enemies are listed too.
      Enemy* enemy = parent->GetChild(i).GetGameObject().GetComponent<Enemy>();
      if (enemy && enemy->state != EnemyState::dead) enemies.emplace_back(enemy);
    }
  }
  // Fixed here as the divisor for progress, while `enemies` shrinks with each death. Four children
  // with one already dead give 3.
  enemiesOnLevelCount = static_cast<std::int32_t>(enemies.size());
  if (ActionManager::OnEnemiesUpdated.HasHandlers()) ActionManager::OnEnemiesUpdated(enemies);
}

void LevelBehaviour::OnCoreInitialized() {
  Core::InitializationSucceeded.Remove(this, &LevelBehaviour::OnCoreInitialized);
  waitingForCore_ = false;
  // The token belongs to the service held so far, so it has to be given back before
  // `rateMeService` is replaced.
  if (rateMeService && reviewFlowToken_ != 0) rateMeService->ReviewFlowFinished().Remove(reviewFlowToken_);
  reviewFlowToken_ = 0;
  rateMeService = Core::GetService<Velmarin::RateMe::IRateMeService>();
  if (!rateMeService) {
    Engine::Debug::LogWarning("No IRateMeService is available in the project.");
    return;
  }
  // The flow may finish on the Java side's thread: the handler touches nothing of the level.
  reviewFlowToken_ = rateMeService->ReviewFlowFinished().Add([] {});
}

// ---- Bookkeeping

void LevelBehaviour::OnEnemyDie(Enemy* enemy) {
  // Removed before the event goes out, so listeners receive only the enemies that remain.
  RemoveFirst(enemies, Engine::Ref<Enemy>(enemy));
  if (ActionManager::OnEnemiesUpdated.HasHandlers()) ActionManager::OnEnemiesUpdated(enemies);
  Engine::Debug::Log("Enemies left: " + std::to_string(enemies.size()));
  ++enemiesDead;
  if (ActionManager::OnProgressChanged.HasHandlers()) {
    // With 4 enemies at the start, the first death gives 0.25 and the fourth 1. A level counted
    // with no enemies reports 1 instead of dividing by zero.
    const float progress = enemiesOnLevelCount > 0
                               ? static_cast<float>(enemiesDead) / static_cast<float>(enemiesOnLevelCount)
                               : 1.0f;
    ActionManager::OnProgressChanged(progress);
  }
  // Comes last, so listeners get the final progress value before they hear that all enemies are
  // dead.
  UpdateStatus();
}

// Broken objects affect only the log line; an empty enemy list alone decides. Since this also runs
// after each break, `allEnemiesAreDead` keeps the announcement to a single time.
void LevelBehaviour::UpdateStatus() {
  if (!enemies.empty()) return;
  if (breakables.empty()) Engine::Debug::Log("All breakables are broken");
  if (allEnemiesAreDead) return;
  allEnemiesAreDead = true;
  if (ActionManager::OnAllEnemiesAreDead.HasHandlers()) ActionManager::OnAllEnemiesAreDead();
}

void LevelBehaviour::OnBreakableBreak(Breakable* breakable) {
  RemoveFirst(breakables, Engine::Ref<Breakable>(breakable));
  UpdateStatus();
}

void LevelBehaviour::OnBulletCreated(BulletController* bullet) { bulletsOnLevel.emplace_back(bullet); }

// Decides the loss by spent ammunition. All conditions must hold: a player's bullet has gone, no
// listed or unannounced bullet is left, the player has 0 bullets, and an active enemy lives. With
// one bullet still to shoot, or only hidden enemies left, the level goes on.
void LevelBehaviour::OnBulletDestroy(BulletController* bullet) {
  RemoveFirst(bulletsOnLevel, Engine::Ref<BulletController>(bullet));
  if (!bullet || bullet->bulletType != BulletType::Player) return;
  if (!bulletsOnLevel.empty()) return;
  if (HasUnannouncedBullet(bullet)) return;
  const PlayerController* levelPlayer = player.Get();
  if (!levelPlayer || levelPlayer->bulletCount != 0) return;
  if (GetActiveEnemiesCount() > 0) LevelFailed();
}

bool LevelBehaviour::HasUnannouncedBullet(const BulletController* going) {
  // The copies a multiplier makes of a bullet join the scene at once but announce themselves
  // only at their first frame, after the split bullet is gone: they are still in flight.
  for (const BulletController* other : Engine::Object::FindObjectsOfType<BulletController>()) {
    // The bullet being destroyed can still turn up in the search, so it is left out, as are others
    // already marked destroyed.
    if (other != going && !other->IsDestroyed()) return true;
  }
  return false;
}

std::int32_t LevelBehaviour::GetActiveEnemiesCount() const {
  std::int32_t count = 0;
  for (const Engine::Ref<Enemy>& enemy : enemies) {
    // A reference may have lost its enemy, so it is checked before its state is read. Hidden
    // enemies do not count, as bullets cannot hurt them.
    if (const Enemy* listed = enemy.Get(); listed && listed->state == EnemyState::active) ++count;
  }
  return count;
}

void LevelBehaviour::OnPlayerInitiated(PlayerController* initiated) { player = initiated; }

void LevelBehaviour::OnPlayerDead() { StartCoroutine(OnPlayerDeadRoutine()); }

// Holds the loss back for a second after the death. If the level is won within that second,
// `ended_` is already set and the loss is ignored.
Engine::Routine LevelBehaviour::OnPlayerDeadRoutine() {
  co_await Engine::WaitForSeconds{1.0f};
  LevelFailed();
}

void LevelBehaviour::OnRewardedAmmoPressed() {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->PrepareAndShowRewarded();
}

// ---- Ends

void LevelBehaviour::LevelWinned() {
  if (ended_) return;
  // Set before any event is raised, so a handler that triggers another ending from inside the
  // event is turned away at the check above.
  ended_ = true;
  if (ActionManager::OnLevelWinned.HasHandlers()) ActionManager::OnLevelWinned(this);
  GameAnalyticsManager::LogLevelComplete(GameInstance::LevelNumber(), MoneyInstance::money);
  // Compares the index, not the level number used for analytics and ads; the two should not be
  // swapped.
  if (GameInstance::currentLevelIndex == 9) LaunchReviewFlow();
  TryPlayInterstitial();
}

void LevelBehaviour::LevelFailed() {
  if (ended_) return;
  ended_ = true;
  // The number sent is that of all enemies still listed, hidden ones included.
  GameAnalyticsManager::LogLevelFailed(GameInstance::LevelNumber(), static_cast<std::int32_t>(enemies.size()));
  if (ActionManager::OnLevelFailed.HasHandlers()) ActionManager::OnLevelFailed(this);
  TryPlayInterstitial();
}

// An ad needs both a high enough level number and enough time since the last one. With an interval
// of 60 and the last ad at 100 seconds, a level ending at 150 shows none and one ending at 160
// may.
void LevelBehaviour::TryPlayInterstitial() {
  if (GameInstance::LevelNumber() < interstitialsStartsLevel) return;
  // Real time keeps running when game time is slowed or paused, so the interval is true seconds.
  const float now = Engine::Time::RealtimeSinceStartup();
  if (now - AdsManager::adLastTimePlayed < interstitialMinRepeatIntervalSeconds) return;
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->PrepareAndShowInterstitial();
  // The stamp lives on `AdsManager` rather than on the level, so the interval carries over from
  // one level to the next.
  AdsManager::adLastTimePlayed = Engine::Time::RealtimeSinceStartup();
}

void LevelBehaviour::LaunchReviewFlow() {
  // The service is null until the core is ready, and stays so when the project has none; the
  // request is then skipped.
  if (rateMeService) rateMeService->LaunchReviewFlow();
}

void LevelBehaviour::NoAmmo() {
  if (ActionManager::OnNoAmmo.HasHandlers()) ActionManager::OnNoAmmo();
}

void LevelBehaviour::FindBreakables() {
  // Cleared first, so a repeated call rebuilds the list from the level's direct children without
  // duplicates.
  breakables.clear();
  Engine::Transform& level = GetTransform();
  for (std::size_t i = 0; i < level.ChildCount(); ++i) {
    if (Breakable* breakable = level.GetChild(i).GetGameObject().GetComponent<Breakable>()) breakables.emplace_back(breakable);
  }
}

// ---- Routines

void LevelBehaviour::GoToNextLevel() { StartCoroutine(GoToNextLevelRoutine()); }

// The fade begins 0.1 seconds after the press and the load is requested a second later, at about
// 1.1 seconds, so the screen has time to darken before the level is replaced.
Engine::Routine LevelBehaviour::GoToNextLevelRoutine() {
  co_await Engine::WaitForSeconds{0.1f};
  if (ActionManager::FadeScreen.HasHandlers()) ActionManager::FadeScreen();
  co_await Engine::WaitForSeconds{1.0f};
  if (ActionManager::OnNextLevelLoad.HasHandlers()) ActionManager::OnNextLevelLoad();
}

void LevelBehaviour::RestartButtonPressed() { StartCoroutine(RestartLevel()); }

// The same order as for the next level but without the short lead: the fade starts at once and the
// restart is requested after a second.
Engine::Routine LevelBehaviour::RestartLevel() {
  if (ActionManager::FadeScreen.HasHandlers()) ActionManager::FadeScreen();
  co_await Engine::WaitForSeconds{1.0f};
  if (ActionManager::OnRestartLevel.HasHandlers()) ActionManager::OnRestartLevel();
}
