/*
 * Registers the tool components, the debug panel's components and the read-only marker with the
 * type registrar under text names. It then binds the panel's button handlers to names as well, so
 * content can refer to both types and handlers by string.
 */
#include "Game/Tools/ToolTypes.h"

#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/UI/Debug/DebugMenu.h"
#include "Game/Game/UI/Debug/DebugStats.h"
#include "Game/Tools/CameraShaker.h"
#include "Game/Tools/DelayedEnabling.h"
#include "Game/Tools/LevelDebugMoneyCounter.h"
#include "Game/Tools/LookAtCamera.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/ClickMethods.h"
#include "Platform/Runtime/TypeRegistrar.h"

void RegisterToolTypes(System::TypeRegistrar& r) {
  // The string is the name the type is registered under, separate from the C++ identifier, so
  // renaming the class alone leaves it unchanged.
  r.Class<CameraShaker>("CameraShaker").Base<Engine::ScriptBehaviour>();
  r.Class<DelayedEnabling>("DelayedEnabling").Base<Engine::ScriptBehaviour>();
  r.Class<LookAtCamera>("LookAtCamera").Base<Engine::ScriptBehaviour>();
  r.Class<DebugMenu>("DebugMenu").Base<Engine::ScriptBehaviour>();
  r.Class<DebugStats>("DebugStats").Base<Engine::ScriptBehaviour>();
  r.Class<LevelDebugMoneyCounter>("LevelDebugMoneyCounter").Base<Engine::ScriptBehaviour>();
  // An attribute and not a component, so it is registered without the ScriptBehaviour base; its
  // header arrives through LevelDebugMoneyCounter.h.
  r.Class<ReadOnlyAttribute>("ReadOnlyAttribute");
  // The debug panel's buttons name these in content.
  using Engine::UI::ClickMethods;
  // Each string must match what the buttons in content name. Renaming a handler in C++ requires
  // changing only the member pointer, while changing the string also means updating the content.
  ClickMethods::Register<DebugMenu>("DebugMenuButton", &DebugMenu::DebugMenuButton);
  ClickMethods::Register<DebugMenu>("OnNextLevelPressed", &DebugMenu::OnNextLevelPressed);
  ClickMethods::Register<DebugMenu>("OnPreviousLevelPressed", &DebugMenu::OnPreviousLevelPressed);
  ClickMethods::Register<DebugMenu>("OnNextPalettePressed", &DebugMenu::OnNextPalettePressed);
  ClickMethods::Register<DebugMenu>("OnPreviousPalettePressed", &DebugMenu::OnPreviousPalettePressed);
  ClickMethods::Register<DebugMenu>("OnMinusMoneyPressed", &DebugMenu::OnMinusMoneyPressed);
  ClickMethods::Register<DebugMenu>("OnPlusMoneyPressed", &DebugMenu::OnPlusMoneyPressed);
  ClickMethods::Register<DebugMenu>("OnResetUpgrades", &DebugMenu::OnResetUpgrades);
  ClickMethods::Register<DebugMenu>("OnInterstitialPressed", &DebugMenu::OnInterstitialPressed);
  ClickMethods::Register<DebugMenu>("OnRewardedPressed", &DebugMenu::OnRewardedPressed);
}
