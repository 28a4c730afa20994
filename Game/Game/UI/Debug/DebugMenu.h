#pragma once
// The testers' panel of buttons (the actions are bound in content):
//
// - `DebugMenuButton`: shows or hides the panel; when shown it pops from 1.25 to 1 over
//   0.25 s (out-back). At start the panel is shown exactly when `isDebugMenuActive`.
// - Next / previous level, next / previous palette: the hub events of the same names.
// - Minus / plus money: `OnChangeMoney` with -100 / +100.
// - `OnResetUpgrades`: raises `OnResetUpgradesPressed`, deletes every key of the settings
//   store (the game's progress and the SDK's stored state alike: consent, remote patches,
//   revenue, the tester tool's preferences) and reloads the active scene by its build index,
//   so the game starts again at level index 0 with an empty wallet and no purchases.
// - Interstitial / rewarded: the ads bridge shows one at once, without the referee's pacing
//   or the offer popup.

#include <cstdint>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Ref.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/FieldList.h"

class DebugMenu : public Engine::ScriptBehaviour {
 public:
  static constexpr std::int32_t MoneyStep = 100;
  static constexpr float PopScale = 1.25f;
  static constexpr float PopDuration = 0.25f;

  // The panel.
  Engine::Ref<Engine::GameObject> debugMenu;
  bool isDebugMenuActive = false;

  void DebugMenuButton();
  void OnNextLevelPressed();
  void OnPreviousLevelPressed();
  void OnNextPalettePressed();
  void OnPreviousPalettePressed();
  void OnMinusMoneyPressed();
  void OnPlusMoneyPressed();
  void OnResetUpgrades();
  void OnInterstitialPressed();
  void OnRewardedPressed();

  static void VisitFields(System::FieldList<DebugMenu>& f) {
    f.Public("debugMenu", &DebugMenu::debugMenu);
    f.Public("isDebugMenuActive", &DebugMenu::isDebugMenuActive);
  }

 protected:
  void Start() override;
};
