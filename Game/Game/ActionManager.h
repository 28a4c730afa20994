#pragma once
// The game's event hub: every fact one component tells others goes through one of these
// process-wide multicast events. Components never hold each other for their communication.
//
//   // a listener: subscribe when created, remove exactly that when destroyed
//   void Awake() override { ActionManager::OnLowAmmo.Add(this, &LowAmmoBanner::Show); }
//   void OnDestroy() override { ActionManager::OnLowAmmo.Remove(this, &LowAmmoBanner::Show); }
//
//   // a raiser: only when someone listens, and the arguments only then
//   if (ActionManager::OnProgressChanged.HasHandlers())
//     ActionManager::OnProgressChanged(static_cast<float>(enemiesDead) / static_cast<float>(enemiesOnLevelCount));
//
// (`EventSubscriptions` keeps a component's registrations and removes them together.)
//
// Semantics (System::Event): handlers run in the order they were added, synchronously, over
// the list as it was when the raise began (a handler added or removed during a raise takes
// effect from the next raise); the same handler added twice runs twice; removing takes the
// most recent identical registration (same object and member) and removing one that is not
// there does nothing; an event without handlers does nothing. Main thread only.
//
// Argument forms: the game's components are passed as pointers for immediate use (hold a
// `Engine::Ref<T>` to keep one); the level settings as a const reference to the referee's
// record; the referee's live list of enemies as a const reference to it; scene objects and
// transforms as pointers; positions by value; texts as const references.
//
// The hub lives as long as the process and is never reset by the game; listeners outlive a
// scene only when their owners do. `RemoveAllHandlers` is for tests and tools.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Vector3.h"
#include "Platform/Runtime/Event.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

class Breakable;
class BulletController;
class Enemy;
class Explosion;
class JoystickView;
class LevelBehaviour;
class PlayerController;
struct LevelSettings;

class ActionManager {
 public:
  ActionManager() = delete;

  template <class... Args>
  using Action = System::Event<Args...>;

  // --- Level flow -------------------------------------------------------------------
  // Level number (index + 1) and level name: the loader built a level (or found a test level).
  static inline Action<std::int32_t, const std::string&> OnLevelLoaded;
  static inline Action<const LevelSettings&> OnLevelSettingsUpdated;
  static inline Action<> OnHideAllScreens;
  static inline Action<LevelBehaviour*> OnLevelStarted;
  // The referee's live list of enemies still alive.
  static inline Action<const std::vector<Engine::Ref<Enemy>>&> OnEnemiesUpdated;
  // Enemies killed / enemies at start.
  static inline Action<float> OnProgressChanged;
  static inline Action<> OnAllEnemiesAreDead;
  static inline Action<LevelBehaviour*> OnLevelWinned;
  static inline Action<LevelBehaviour*> OnLevelFailed;
  static inline Action<> FadeScreen;
  static inline Action<> OnNextLevelLoad;
  static inline Action<> OnRestartLevel;
  static inline Action<> onSpawnWinScreenHoles;

  // --- Player, aiming and shooting ----------------------------------------------------
  static inline Action<JoystickView*> OnJoystickViewCreated;
  // True when a finger went down, false when aiming was reset.
  static inline Action<bool> OnFingerDown;
  // Aiming past the threshold (true) or back under it (false).
  static inline Action<bool> OnAiming;
  static inline Action<> OnShootButtonPressed;
  static inline Action<> OnShoot;
  static inline Action<> OnLowAmmo;
  static inline Action<PlayerController*> OnPlayerInitiated;
  static inline Action<> OnPlayerDamaged;
  static inline Action<> OnPlayerDead;
  // The transform of the level's exit.
  static inline Action<Engine::Transform*> OnExitPointInitiated;
  static inline Action<> OnMovingStarted;
  static inline Action<> OnMovingFinished;
  static inline Action<> OnAmmoPickup;
  static inline Action<> OnCutsceneStarted;
  static inline Action<> OnCutsceneEnded;

  // --- Bullets, enemies and props ----------------------------------------------------------
  static inline Action<BulletController*> OnBulletCreated;
  static inline Action<BulletController*> OnBulletDestroy;
  // Ricochets left, the bullet's scene object.
  static inline Action<std::int32_t, Engine::GameObject*> OnBulletCollision;
  static inline Action<> OnCameraShake;
  // Damage, the scene object hit.
  static inline Action<float, Engine::GameObject*> OnDamageDealt;
  // Damage, the position of the attacking enemy.
  static inline Action<float, Engine::Vector3> OnEnemyHitted;
  static inline Action<Enemy*> OnEnemyAttackAnimationEnd;
  static inline Action<Enemy*> OnEnemyDie;
  static inline Action<Breakable*> OnBreakableBreak;
  static inline Action<Explosion*> OnExplode;

  // --- Money ---------------------------------------------------------------------------------
  // Coins to add to the level pot.
  static inline Action<std::int32_t> OnChangeLevelMoney;
  // The new level pot.
  static inline Action<std::int32_t> OnLevelMoneyChanged;
  // Coins to add to the wallet (negative to take).
  static inline Action<std::int32_t> OnChangeMoney;
  // The new wallet.
  static inline Action<std::int32_t> OnMoneyChanged;

  // --- Buttons and debug menu ----------------------------------------------------------------
  static inline Action<> OnNextLevelPressed;
  static inline Action<> OnToCityPressed;
  static inline Action<> OnRestartLevelPressed;
  static inline Action<> OnToWinScreenPressed;
  static inline Action<> OnRewardedAmmoPressed;
  static inline Action<> OnCloseGameEndPressed;
  static inline Action<> OnNextPalettePressed;
  static inline Action<> OnPreviousPalettePressed;
  static inline Action<> OnPreviousLevelPressed;
  static inline Action<> OnResetUpgradesPressed;
  static inline Action<> OnNoAmmo;

  // --- Heard, never raised -------------------------------------------------------------------
  static inline Action<> OnRewardedPopupTimeExpired;
  static inline Action<> OnLevelSinkTransition;

  // --- Declared, neither raised nor heard ----------------------------------------------------
  static inline Action<> OnLobbyInitiated;
  static inline Action<> OnBarricadeBreakStart;
  static inline Action<> OnBarricadeBreakEnd;
  static inline Action<bool> OnShowIntroScreen;
  static inline Action<bool> OnShowLoseScreen;
  static inline Action<bool> OnShowWinScreen;
  static inline Action<> OnIntro;
  static inline Action<LevelBehaviour*> OnEnemiesFinded;
  static inline Action<> OnOpenUpgradeScreen;
  static inline Action<> OnIntroState;
  static inline Action<std::int32_t> OnEnemyTurnState;
  static inline Action<> OnLevelFailedState;
  static inline Action<> OnLevelWinnedState;
  static inline Action<> OnMaxAnimalsReached;
  static inline Action<> OnMaxAnimalsNotReached;
  static inline Action<Engine::GameObject*> OnCurrencyAppear;
  static inline Action<Engine::GameObject*> OnCurrencyDestroy;
  static inline Action<> OnEndWorld;
  static inline Action<> OnLevelSinkStart;
  static inline Action<> OnLevelSinkEnd;

  static constexpr std::size_t EventCount = 75;

  // Calls f(name, event) for every event of the hub, in declaration order (an event trace
  // recorder, the debug tool, tests).
  template <class F>
  static void ForEachEvent(F&& f);

  // Handlers registered on all events together.
  static std::size_t HandlerCount();
  // Drops every handler of every event (tests and tools; the game never resets the hub).
  static void RemoveAllHandlers();
};

template <class F>
void ActionManager::ForEachEvent(F&& f) {
  f(std::string_view("OnLevelLoaded"), OnLevelLoaded);
  f(std::string_view("OnLevelSettingsUpdated"), OnLevelSettingsUpdated);
  f(std::string_view("OnHideAllScreens"), OnHideAllScreens);
  f(std::string_view("OnLevelStarted"), OnLevelStarted);
  f(std::string_view("OnEnemiesUpdated"), OnEnemiesUpdated);
  f(std::string_view("OnProgressChanged"), OnProgressChanged);
  f(std::string_view("OnAllEnemiesAreDead"), OnAllEnemiesAreDead);
  f(std::string_view("OnLevelWinned"), OnLevelWinned);
  f(std::string_view("OnLevelFailed"), OnLevelFailed);
  f(std::string_view("FadeScreen"), FadeScreen);
  f(std::string_view("OnNextLevelLoad"), OnNextLevelLoad);
  f(std::string_view("OnRestartLevel"), OnRestartLevel);
  f(std::string_view("onSpawnWinScreenHoles"), onSpawnWinScreenHoles);
  f(std::string_view("OnJoystickViewCreated"), OnJoystickViewCreated);
  f(std::string_view("OnFingerDown"), OnFingerDown);
  f(std::string_view("OnAiming"), OnAiming);
  f(std::string_view("OnShootButtonPressed"), OnShootButtonPressed);
  f(std::string_view("OnShoot"), OnShoot);
  f(std::string_view("OnLowAmmo"), OnLowAmmo);
  f(std::string_view("OnPlayerInitiated"), OnPlayerInitiated);
  f(std::string_view("OnPlayerDamaged"), OnPlayerDamaged);
  f(std::string_view("OnPlayerDead"), OnPlayerDead);
  f(std::string_view("OnExitPointInitiated"), OnExitPointInitiated);
  f(std::string_view("OnMovingStarted"), OnMovingStarted);
  f(std::string_view("OnMovingFinished"), OnMovingFinished);
  f(std::string_view("OnAmmoPickup"), OnAmmoPickup);
  f(std::string_view("OnCutsceneStarted"), OnCutsceneStarted);
  f(std::string_view("OnCutsceneEnded"), OnCutsceneEnded);
  f(std::string_view("OnBulletCreated"), OnBulletCreated);
  f(std::string_view("OnBulletDestroy"), OnBulletDestroy);
  f(std::string_view("OnBulletCollision"), OnBulletCollision);
  f(std::string_view("OnCameraShake"), OnCameraShake);
  f(std::string_view("OnDamageDealt"), OnDamageDealt);
  f(std::string_view("OnEnemyHitted"), OnEnemyHitted);
  f(std::string_view("OnEnemyAttackAnimationEnd"), OnEnemyAttackAnimationEnd);
  f(std::string_view("OnEnemyDie"), OnEnemyDie);
  f(std::string_view("OnBreakableBreak"), OnBreakableBreak);
  f(std::string_view("OnExplode"), OnExplode);
  f(std::string_view("OnChangeLevelMoney"), OnChangeLevelMoney);
  f(std::string_view("OnLevelMoneyChanged"), OnLevelMoneyChanged);
  f(std::string_view("OnChangeMoney"), OnChangeMoney);
  f(std::string_view("OnMoneyChanged"), OnMoneyChanged);
  f(std::string_view("OnNextLevelPressed"), OnNextLevelPressed);
  f(std::string_view("OnToCityPressed"), OnToCityPressed);
  f(std::string_view("OnRestartLevelPressed"), OnRestartLevelPressed);
  f(std::string_view("OnToWinScreenPressed"), OnToWinScreenPressed);
  f(std::string_view("OnRewardedAmmoPressed"), OnRewardedAmmoPressed);
  f(std::string_view("OnCloseGameEndPressed"), OnCloseGameEndPressed);
  f(std::string_view("OnNextPalettePressed"), OnNextPalettePressed);
  f(std::string_view("OnPreviousPalettePressed"), OnPreviousPalettePressed);
  f(std::string_view("OnPreviousLevelPressed"), OnPreviousLevelPressed);
  f(std::string_view("OnResetUpgradesPressed"), OnResetUpgradesPressed);
  f(std::string_view("OnNoAmmo"), OnNoAmmo);
  f(std::string_view("OnRewardedPopupTimeExpired"), OnRewardedPopupTimeExpired);
  f(std::string_view("OnLevelSinkTransition"), OnLevelSinkTransition);
  f(std::string_view("OnLobbyInitiated"), OnLobbyInitiated);
  f(std::string_view("OnBarricadeBreakStart"), OnBarricadeBreakStart);
  f(std::string_view("OnBarricadeBreakEnd"), OnBarricadeBreakEnd);
  f(std::string_view("OnShowIntroScreen"), OnShowIntroScreen);
  f(std::string_view("OnShowLoseScreen"), OnShowLoseScreen);
  f(std::string_view("OnShowWinScreen"), OnShowWinScreen);
  f(std::string_view("OnIntro"), OnIntro);
  f(std::string_view("OnEnemiesFinded"), OnEnemiesFinded);
  f(std::string_view("OnOpenUpgradeScreen"), OnOpenUpgradeScreen);
  f(std::string_view("OnIntroState"), OnIntroState);
  f(std::string_view("OnEnemyTurnState"), OnEnemyTurnState);
  f(std::string_view("OnLevelFailedState"), OnLevelFailedState);
  f(std::string_view("OnLevelWinnedState"), OnLevelWinnedState);
  f(std::string_view("OnMaxAnimalsReached"), OnMaxAnimalsReached);
  f(std::string_view("OnMaxAnimalsNotReached"), OnMaxAnimalsNotReached);
  f(std::string_view("OnCurrencyAppear"), OnCurrencyAppear);
  f(std::string_view("OnCurrencyDestroy"), OnCurrencyDestroy);
  f(std::string_view("OnEndWorld"), OnEndWorld);
  f(std::string_view("OnLevelSinkStart"), OnLevelSinkStart);
  f(std::string_view("OnLevelSinkEnd"), OnLevelSinkEnd);
}
