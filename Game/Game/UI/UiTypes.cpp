/*
 * Enters the HUD, screen and popup components in the type registry, each under a string name and
 * with ScriptBehaviour as its declared base.
 */
#include "Game/Game/UI/UiTypes.h"

#include "Game/Game/UI/BulletCounterView.h"
#include "Game/Game/UI/CommendationsBehaviour.h"
#include "Game/Game/UI/DamageOverlayBehaviour.h"
#include "Game/Game/UI/DamageTextBehaviour.h"
#include "Game/Game/UI/DamageTextSpawner.h"
#include "Game/Game/UI/HolesSpawner.h"
#include "Game/Game/UI/LevelTitle.h"
#include "Game/Game/UI/LowAmmoBanner.h"
#include "Game/Game/UI/MoneyCounterView.h"
#include "Game/Game/UI/RewardedPopupBehaviour.h"
#include "Game/Game/UI/TransitionOverlay.h"
#include "Game/Managers/UiManager.h"
#include "Platform/Runtime/TypeRegistrar.h"

// Each entry ties a C++ type to a separately written name, so renaming a class here does not
// change the name it is registered under; the string has to be edited for that. A new component of
// this group needs its header included above and an entry of its own, with the base it really
// derives from.
void RegisterUiTypes(System::TypeRegistrar& r) {
  // HUD.
  r.Class<BulletCounterView>("BulletCounterView").Base<Engine::ScriptBehaviour>();
  r.Class<MoneyCounterView>("MoneyCounterView").Base<Engine::ScriptBehaviour>();
  r.Class<LevelTitle>("LevelTitle").Base<Engine::ScriptBehaviour>();
  r.Class<LowAmmoBanner>("LowAmmoBanner").Base<Engine::ScriptBehaviour>();
  r.Class<DamageTextSpawner>("DamageTextSpawner").Base<Engine::ScriptBehaviour>();
  r.Class<DamageTextBehaviour>("DamageTextBehaviour").Base<Engine::ScriptBehaviour>();
  r.Class<CommendationsBehaviour>("CommendationsBehaviour").Base<Engine::ScriptBehaviour>();
  r.Class<DamageOverlayBehaviour>("DamageOverlayBehaviour").Base<Engine::ScriptBehaviour>();
  // Screens and popups.
  r.Class<UiManager>("UiManager").Base<Engine::ScriptBehaviour>();
  r.Class<RewardedPopupBehaviour>("RewardedPopupBehaviour").Base<Engine::ScriptBehaviour>();
  r.Class<HolesSpawner>("HolesSpawner").Base<Engine::ScriptBehaviour>();
  r.Class<TransitionOverlay>("TransitionOverlay").Base<Engine::ScriptBehaviour>();
}
