#pragma once
// The game's only door to the SDK's advertisements layer, on a boot-scene object that
// survives scene loads.
//
// Start-up routine: keep the object alive; two frames (end of frame twice); the
// advertisements service from `Core` (none: the bridge stays idle for the rest of the run,
// silently); its rewarded and interstitial controllers; 2 s; prepare the rewarded unit;
// 5 s; prepare the interstitial unit. Waits are in game time.
//
// Shows: `PrepareAndShowRewarded` (the last-bullet offer accepted) and
// `PrepareAndShowInterstitial` (the referee's pacing) send their analytics Request (and, for
// the rewarded unit, the design event "last_bullet_rewarded:button_clicked"), then show at
// once when the unit is ready, else wait for the unit's next `Ready` and show 1 s after it
// (every request made meanwhile registers once and shows once). The SDK placements are
// "debug_rewarded" / "debug_interstitial"; the analytics placements "last_bullet" /
// "between_levels", network "tarn".
//
// Results: Show or FailedShow, the unit prepared again, Clicked when clicked; a rewarded
// result that paid out sends RewardReceived and grants the reward: the offer is not made
// again on this level and `OnAmmoPickup` gives the player three bullets. A missing result
// counts as a failed show.
//
// `Instance` is the most recently created bridge. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IInterstitialController.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedAdResult.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IRewardedController.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/Routine.h"
#include "Platform/Engine/ScriptBehaviour.h"

class AdsManager : public Engine::ScriptBehaviour {
 public:
  static inline Engine::Ref<AdsManager> Instance;
  // Real time (seconds since start) of the last interstitial request; written by the
  // referee's pacing.
  static inline float adLastTimePlayed = -120.0f;
  // The level index on which a rewarded ad last paid out (the offer popup reads it).
  static inline std::int32_t lastRewardedOnLevel = -1;

  static constexpr float RewardedPrepareDelay = 2.0f;
  static constexpr float InterstitialPrepareDelay = 5.0f;
  static constexpr float ShowDelayAfterReady = 1.0f;

  std::shared_ptr<Velmarin::Advertisements::IRewardedController> controllerRewarded;
  std::shared_ptr<Velmarin::Advertisements::IInterstitialController> controllerInterstitial;
  std::string placementRewarded = "debug_rewarded";
  std::string placementInterstitial = "debug_interstitial";

  bool IsRewardedReady() const;
  void PrepareAndShowRewarded();
  void PrepareAndShowInterstitial();
  void HandleRewardedResult(std::shared_ptr<Velmarin::Advertisements::IRewardedAdResult> result);
  void HandleInterstitialResult(std::shared_ptr<Velmarin::Advertisements::IInterstitialAdResult> result);
  void HandleReward();
  void StartRoutineBeforeAdRewarded();
  void StartRoutineBeforeAdInterstitial();

  // Back to the start of a process (tests).
  static void ResetStatics();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::Routine FindControllersRoutine();
  Engine::Routine FadeAndShowRewardedRoutine();
  Engine::Routine FadeAndShowInterstitialRoutine();
  void ShowRewarded();
  void ShowInterstitial();
  void RemoveReadyHandlers();
};
