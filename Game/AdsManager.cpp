/*
 * Requests and shows the rewarded and interstitial ads and turns their results into analytics
 * events, a fresh Prepare and, for a rewarded ad that paid out, extra ammo. A routine begun in
 * Start fetches the two controllers; until then a request sends its analytics events and does
 * nothing more. A request shows at once or waits on the controller's Ready event, and the result
 * comes back through a callback to the matching Handle method. Teardown removes the waiting
 * handlers, while the callbacks hold a Ref that may turn out empty.
 */
#include "Game/AdsManager.h"

#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/AdvertisementsServiceExtensions.h"
#include "Core/Modules/ServicesFacade/Interfaces/Advertisements/IAdvertisementsService.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Game/Game/ActionManager.h"
#include "Game/Game/GameInstance.h"
#include "Game/Game/UI/RewardedPopupBehaviour.h"
#include "Game/Managers/GameAnalyticsEvents.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/YieldInstructions.h"

using GameAnalyticsSDK::GAAdAction;
using Velmarin::Advertisements::AdvertisementsServiceExtensions;
using Velmarin::Advertisements::IAdvertisementsService;
using Velmarin::Advertisements::IInterstitialAdResult;
using Velmarin::Advertisements::IRewardedAdResult;

// Puts back the values the header gives these statics, so a second run in one process does not
// inherit ad timing or a used offer. The popup's marker is reset too because HandleReward writes
// it together with lastRewardedOnLevel.
void AdsManager::ResetStatics() {
  Instance.Reset();
  adLastTimePlayed = -120.0f;
  lastRewardedOnLevel = -1;
  RewardedPopupBehaviour::lastUsedOnLevel = -1;
}

void AdsManager::Awake() { Instance = this; }

void AdsManager::Start() { StartCoroutine(FindControllersRoutine()); }

// The Ready handlers are bound to this object, so they go before it does. Instance is cleared only
// when it still names this bridge: a newer one may have replaced it in Awake and must stay
// reachable.
void AdsManager::OnDestroy() {
  RemoveReadyHandlers();
  if (Instance.Get() == this) Instance.Reset();
}

void AdsManager::RemoveReadyHandlers() {
  if (controllerRewarded) {
    // Remove reports whether it took a registration away, and each unready request added another.
    // Two waiting requests need two removals, hence the loop until it returns false.
    while (controllerRewarded->Ready().Remove(this, &AdsManager::StartRoutineBeforeAdRewarded)) {
    }
  }
  if (controllerInterstitial) {
    while (controllerInterstitial->Ready().Remove(this, &AdsManager::StartRoutineBeforeAdInterstitial)) {
    }
  }
}

Engine::Routine AdsManager::FindControllersRoutine() {
  Engine::Object::DontDestroyOnLoad(GetGameObject());
  co_await Engine::WaitForEndOfFrame{};
  co_await Engine::WaitForEndOfFrame{};
  const std::shared_ptr<IAdvertisementsService> service = Core::GetService<IAdvertisementsService>();
  if (!service) co_return;
  controllerRewarded = AdvertisementsServiceExtensions::GetRewardedController(*service);
  controllerInterstitial = AdvertisementsServiceExtensions::GetInterstitialController(*service);
  co_await Engine::WaitForSeconds{RewardedPrepareDelay};
  if (controllerRewarded) controllerRewarded->Prepare(placementRewarded);
  // This wait starts after the first one, so the interstitial is prepared 2 + 5 = 7 s after the
  // controllers were fetched.
  co_await Engine::WaitForSeconds{InterstitialPrepareDelay};
  if (controllerInterstitial) controllerInterstitial->Prepare(placementInterstitial);
}

bool AdsManager::IsRewardedReady() const { return controllerRewarded && controllerRewarded->IsReady(); }

void AdsManager::PrepareAndShowRewarded() {
  GameAnalyticsEvents::RewardedAd(GAAdAction::Request);
  GameAnalyticsEvents::LastBulletButtonClicked(GameInstance::LevelNumber());
  if (!controllerRewarded) return;
  if (controllerRewarded->IsReady()) {
    ShowRewarded();
    return;
  }
  controllerRewarded->Ready().Add(this, &AdsManager::StartRoutineBeforeAdRewarded);
}

void AdsManager::PrepareAndShowInterstitial() {
  GameAnalyticsEvents::InterstitialAd(GAAdAction::Request);
  if (!controllerInterstitial) return;
  if (controllerInterstitial->IsReady()) {
    ShowInterstitial();
    return;
  }
  controllerInterstitial->Ready().Add(this, &AdsManager::StartRoutineBeforeAdInterstitial);
}

void AdsManager::StartRoutineBeforeAdRewarded() {
  // Takes away the one registration that led here; left in place, it would show an ad again on the
  // next Ready.
  if (controllerRewarded) controllerRewarded->Ready().Remove(this, &AdsManager::StartRoutineBeforeAdRewarded);
  StartCoroutine(FadeAndShowRewardedRoutine());
}

void AdsManager::StartRoutineBeforeAdInterstitial() {
  if (controllerInterstitial) {
    controllerInterstitial->Ready().Remove(this, &AdsManager::StartRoutineBeforeAdInterstitial);
  }
  StartCoroutine(FadeAndShowInterstitialRoutine());
}

Engine::Routine AdsManager::FadeAndShowRewardedRoutine() {
  co_await Engine::WaitForSeconds{ShowDelayAfterReady};
  ShowRewarded();
}

Engine::Routine AdsManager::FadeAndShowInterstitialRoutine() {
  co_await Engine::WaitForSeconds{ShowDelayAfterReady};
  ShowInterstitial();
}

void AdsManager::ShowRewarded() {
  if (!controllerRewarded) return;
  // The bridge may be gone when the SDK answers.
  controllerRewarded->Show(
      [self = Engine::Ref<AdsManager>(this)](std::shared_ptr<IRewardedAdResult> result) {
        if (AdsManager* bridge = self.Get()) bridge->HandleRewardedResult(std::move(result));
      },
      placementRewarded);
}

void AdsManager::ShowInterstitial() {
  if (!controllerInterstitial) return;
  controllerInterstitial->Show(
      [self = Engine::Ref<AdsManager>(this)](std::shared_ptr<IInterstitialAdResult> result) {
        if (AdsManager* bridge = self.Get()) bridge->HandleInterstitialResult(std::move(result));
      },
      placementInterstitial);
}

void AdsManager::HandleRewardedResult(std::shared_ptr<IRewardedAdResult> result) {
  const bool success = result && result->WasSuccess();
  GameAnalyticsEvents::RewardedAd(success ? GAAdAction::Show : GAAdAction::FailedShow);
  // Prepares the next unit after a failed show as well, so that a later request can find one
  // ready.
  if (controllerRewarded) controllerRewarded->Prepare(placementRewarded);
  if (result && result->WasClicked()) GameAnalyticsEvents::RewardedAd(GAAdAction::Clicked);
  // The payout depends on WasRewarded alone; success only picks the event sent above.
  if (result && result->WasRewarded()) {
    GameAnalyticsEvents::RewardedAd(GAAdAction::RewardReceived);
    HandleReward();
  }
}

void AdsManager::HandleInterstitialResult(std::shared_ptr<IInterstitialAdResult> result) {
  const bool success = result && result->WasSuccess();
  GameAnalyticsEvents::InterstitialAd(success ? GAAdAction::Show : GAAdAction::FailedShow);
  if (result && result->WasClicked()) GameAnalyticsEvents::InterstitialAd(GAAdAction::Clicked);
  if (controllerInterstitial) controllerInterstitial->Prepare(placementInterstitial);
}

void AdsManager::HandleReward() {
  // Both markers are set before the event is raised, so ammo handlers already see the offer as
  // used on this level.
  lastRewardedOnLevel = GameInstance::currentLevelIndex;
  RewardedPopupBehaviour::lastUsedOnLevel = GameInstance::currentLevelIndex;
  if (ActionManager::OnAmmoPickup.HasHandlers()) ActionManager::OnAmmoPickup();
}
