/*
 * Handles the buttons of the testers' panel. The level, palette and money buttons only raise hub
 * events and leave the work to whoever subscribed. The reset button also wipes the stored settings
 * and reloads the scene, while the ad buttons call the ads bridge directly. The only state kept
 * here is whether the panel is open.
 */
#include "Game/Game/UI/Debug/DebugMenu.h"

#include "Game/AdsManager.h"
#include "Game/Game/ActionManager.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/PlayerPrefs.h"
#include "Platform/Engine/Scene.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/Transform.h"
#include "Platform/Engine/Tweening/Ease.h"
#include "Platform/Engine/Tweening/Shortcuts.h"
#include "Platform/Engine/Tweening/Tween.h"

void DebugMenu::Start() {
  if (Engine::GameObject* panel = debugMenu.Get()) panel->SetActive(isDebugMenuActive);
}

void DebugMenu::DebugMenuButton() {
  // The flag flips even when there is no panel, so it records the presses and not what is on
  // screen.
  isDebugMenuActive = !isDebugMenuActive;
  Engine::GameObject* panel = debugMenu.Get();
  if (!panel) return;
  panel->SetActive(isDebugMenuActive);
  if (!isDebugMenuActive) return;
  Engine::Transform& transform = panel->GetTransform();
  // Each opening sets the scale anew, so the pop starts from PopScale whatever scale the panel was
  // left at.
  transform.SetLocalScale(Engine::Vector3::One() * PopScale);
  Engine::Tweening::DOScale(transform, 1.0f, PopDuration).SetEase(Engine::Tweening::Ease::OutBack);
}

void DebugMenu::OnNextLevelPressed() {
  if (ActionManager::OnNextLevelPressed.HasHandlers()) ActionManager::OnNextLevelPressed();
}

void DebugMenu::OnPreviousLevelPressed() {
  if (ActionManager::OnPreviousLevelPressed.HasHandlers()) ActionManager::OnPreviousLevelPressed();
}

void DebugMenu::OnNextPalettePressed() {
  if (ActionManager::OnNextPalettePressed.HasHandlers()) ActionManager::OnNextPalettePressed();
}

void DebugMenu::OnPreviousPalettePressed() {
  if (ActionManager::OnPreviousPalettePressed.HasHandlers()) ActionManager::OnPreviousPalettePressed();
}

void DebugMenu::OnMinusMoneyPressed() {
  // Both money buttons raise the same event; the sign carries the direction, so handlers get a
  // change of -100 here and not a new total.
  if (ActionManager::OnChangeMoney.HasHandlers()) ActionManager::OnChangeMoney(-MoneyStep);
}

void DebugMenu::OnPlusMoneyPressed() {
  if (ActionManager::OnChangeMoney.HasHandlers()) ActionManager::OnChangeMoney(MoneyStep);
}

void DebugMenu::OnResetUpgrades() {
  // Raised before the store is wiped, so whatever a handler writes during the call is deleted too.
  if (ActionManager::OnResetUpgradesPressed.HasHandlers()) ActionManager::OnResetUpgradesPressed();
  // Everything stored goes, the SDK's state (consent, stored patches, revenue) included: the
  // testers' reset starts the app as if freshly installed.
  Engine::PlayerPrefs::DeleteAll();
  // Saved before the scene check, so the wipe is kept on the path that returns without a reload as
  // well.
  Engine::PlayerPrefs::Save();
  const Engine::Scene active = Engine::SceneManager::GetActiveScene();
  // The reload goes by build index, and a scene outside the build has a negative one, which
  // LoadScene could not use.
  if (!active.IsValid() || active.BuildIndex() < 0) {
    Engine::Debug::LogError("DebugMenu: the active scene is not in the build; the progress was reset without a reload.");
    return;
  }
  Engine::SceneManager::LoadScene(active.BuildIndex());
}

void DebugMenu::OnInterstitialPressed() {
  if (AdsManager* ads = AdsManager::Instance.Get()) {
    ads->PrepareAndShowInterstitial();
  } else {
    Engine::Debug::LogWarning("DebugMenu: there is no ads bridge; no interstitial is shown.");
  }
}

void DebugMenu::OnRewardedPressed() {
  if (AdsManager* ads = AdsManager::Instance.Get()) {
    ads->PrepareAndShowRewarded();
  } else {
    Engine::Debug::LogWarning("DebugMenu: there is no ads bridge; no rewarded ad is shown.");
  }
}
