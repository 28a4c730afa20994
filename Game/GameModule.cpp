/*
 * Fills the type registrar with the game's script classes, structs and enums, then ties the names
 * of button clicks to methods. RegisterTypes does this in one pass: an entry pairs a C++ type with
 * the name it is registered under, and a class entry also states its base class. Characters,
 * enemies, props, effects, UI and tools go through functions from their own headers, which receive
 * the same registrar. Nothing is kept here: the results live in the registrar passed in and in the
 * engine's ClickMethods table.
 */
#include "Game/GameModule.h"

#include "Game/AdsManager.h"
#include "Game/Game/Level/Bullet/BulletController.h"
#include "Game/Game/Level/Bullet/BulletRicochetCounter.h"
#include "Game/Game/Level/Bullet/BulletShadowHandler.h"
#include "Game/Game/Level/Character/RicochetLineController.h"
#include "Game/Game/Level/LevelObjects/BulletMultiplier.h"
#include "Game/Game/Level/LevelObjects/DoorBehaviour.h"
#include "Game/Game/Level/LevelObjects/GlassDestroyBehaviour.h"
#include "Game/Game/Level/LevelObjects/LevelNavmeshManager.h"
#include "Game/Game/Level/LevelObjects/LightningBox.h"
#include "Game/Game/Level/LevelObjects/LightningEffect.h"
#include "Game/Game/Level/LevelObjects/WallAsset.h"
#include "Game/Game/Level/LevelObjects/WeightBehaviour.h"
#include "Game/Game/Level/ExitPoint/ExitPoint.h"
#include "Game/Game/Level/Character/CharacterTypes.h"
#include "Game/Game/Level/Effects/EffectTypes.h"
#include "Game/Game/Level/Enemy/EnemyTypes.h"
#include "Game/Game/Level/LevelBehaviour.h"
#include "Game/Game/Level/LevelObjects/PropTypes.h"
#include "Game/Game/Level/LevelSettings.h"
#include "Game/Game/Level/PaletteChanger/PaletteChanger.h"
#include "Game/Game/Level/PlayerStartPosition/PlayerStartPosition.h"
#include "Game/Game/LevelLoader/LevelLoader.h"
#include "Game/Game/Money/MoneyAdder.h"
#include "Game/Game/Money/MoneyManager.h"
#include "Game/Game/Upgrades/GameUpgrade.h"
#include "Game/Game/Upgrades/UpgradeElement.h"
#include "Game/Game/Upgrades/UpgradeScreenBehaviour.h"
#include "Game/Game/Upgrades/Upgrader.h"
#include "Game/Game/UI/UiTypes.h"
#include "Game/Managers/DTDAnalyticsManager.h"
#include "Game/Managers/GameAnalyticsManager.h"
#include "Game/WIP/GameEventTesting.h"
#include "Game/Managers/AudioManager.h"
#include "Game/PreLoading.h"
#include "Game/SoundSystem/SoundClip.h"
#include "Game/SoundSystem/SoundList.h"
#include "Game/UiKit/FpsCounter.h"
#include "Game/UiKit/Loading.h"
#include "Game/UiKit/MaxFps.h"
#include "Game/UiKit/Multitool/ButtonTypes.h"
#include "Game/UiKit/Multitool/Easings.h"
#include "Game/UiKit/Multitool/MultitoolButton.h"
#include "Game/UiKit/Multitool/MultitoolToggle.h"
#include "Game/UiKit/Multitool/MultitoolToggleGroup.h"
#include "Game/UiKit/Multitool/MultitoolUiElement.h"
#include "Game/UiKit/Multitool/Notification.h"
#include "Game/UiKit/Multitool/NotificationManager.h"
#include "Game/UiKit/PanelSwitcher.h"
#include "Game/UiKit/StartButton.h"
#include "Game/Tools/ToolTypes.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/UI/ClickMethods.h"
#include "Platform/Runtime/TypeRegistrar.h"

void GameModule::RegisterTypes(System::TypeRegistrar& r) {
  // The template argument is the C++ type and the string its registered name. Nothing ties the two
  // together, so renaming the class leaves the string as it was. Base repeats the base class from
  // the class declaration and has to be changed along with it.
  r.Class<GameAnalyticsManager>("GameAnalyticsManager").Base<Engine::ScriptBehaviour>();
  r.Class<DTDAnalyticsManager>("DTDAnalyticsManager").Base<Engine::ScriptBehaviour>();
  r.Class<GameEventTesting>("GameEventTesting").Base<Engine::ScriptBehaviour>();
  // Level flow: the referee, the loader and its level components, money, upgrades, the ads bridge.
  r.Struct<LevelSettings>("LevelSettings");
  // LevelSettings above is a struct and is registered by name alone; the classes from here on also
  // state a base.
  r.Class<LevelBehaviour>("LevelBehaviour").Base<Engine::ScriptBehaviour>();
  r.Class<LevelLoader>("LevelLoader").Base<Engine::ScriptBehaviour>();
  r.Class<PaletteChanger>("PaletteChanger").Base<Engine::ScriptBehaviour>();
  r.Class<ExitPoint>("ExitPoint").Base<Engine::ScriptBehaviour>();
  r.Class<PlayerStartPosition>("PlayerStartPosition").Base<Engine::ScriptBehaviour>();
  r.Class<MoneyManager>("MoneyManager").Base<Engine::ScriptBehaviour>();
  r.Class<MoneyAdder>("MoneyAdder").Base<Engine::ScriptBehaviour>();
  r.Class<GameUpgrade>("GameUpgrade").Base<Engine::ScriptBehaviour>();
  r.Class<Upgrader>("Upgrader").Base<Engine::ScriptBehaviour>();
  // UpgradeElement takes part twice: here as a component type, and near the end as the owner of
  // the "BuyUpgrade" click method. Removing or renaming it means changing both places.
  r.Class<UpgradeElement>("UpgradeElement").Base<Engine::ScriptBehaviour>();
  r.Class<UpgradeScreenBehaviour>("UpgradeScreenBehaviour").Base<Engine::ScriptBehaviour>();
  r.Class<AdsManager>("AdsManager").Base<Engine::ScriptBehaviour>();
  // Combat: the player character, enemies, breakable props and explosives, time and visual effects.
  RegisterCharacterTypes(r);
  // These calls add to the same registrar, so a character, enemy, prop or effect type that is not
  // listed in this function is to be looked for in the matching helper.
  RegisterEnemyTypes(r);
  RegisterPropTypes(r);
  RegisterEffectTypes(r);
  // The HUD, the screens and the popups.
  RegisterUiTypes(r);
  // Bullets, the trajectory preview and the special level objects.
  r.Enum<BulletType>("BulletType");
  // BulletType, just above, is an enum and has no base to state; the bullet components that follow
  // are ordinary scripts.
  r.Class<BulletController>("BulletController").Base<Engine::ScriptBehaviour>();
  r.Class<BulletRicochetCounter>("BulletRicochetCounter").Base<Engine::ScriptBehaviour>();
  r.Class<BulletShadowHandler>("BulletShadowHandler").Base<Engine::ScriptBehaviour>();
  r.Class<RicochetLineController>("RicochetLineController").Base<Engine::ScriptBehaviour>();
  r.Class<BulletMultiplier>("BulletMultiplier").Base<Engine::ScriptBehaviour>();
  r.Class<LightningBox>("LightningBox").Base<Engine::ScriptBehaviour>();
  r.Class<LightningEffect>("LightningEffect").Base<Engine::ScriptBehaviour>();
  r.Class<DoorBehaviour>("DoorBehaviour").Base<Engine::ScriptBehaviour>();
  r.Class<GlassDestroyBehaviour>("GlassDestroyBehaviour").Base<Engine::ScriptBehaviour>();
  r.Class<WallAsset>("WallAsset").Base<Engine::ScriptBehaviour>();
  r.Class<WeightBehaviour>("WeightBehaviour").Base<Engine::ScriptBehaviour>();
  r.Class<LevelNavmeshManager>("LevelNavmeshManager").Base<Engine::ScriptBehaviour>();
  // Sound, the widget kit and the app shell.
  r.Struct<SoundClip>("SoundClip");
  // The one class in this function based directly on Engine::Component instead of on
  // ScriptBehaviour or a class derived from it. It holds the SoundClip entries that AudioManager
  // copies into its own tables when it wakes.
  r.Class<SoundList>("SoundList").Base<Engine::Component>();
  // Only the type is named here. Its authored field, soundList, is published by
  // AudioManager::VisitFields, so adding a field to a component does not change this list.
  r.Class<AudioManager>("AudioManager").Base<Engine::ScriptBehaviour>();
  // Types of the Multitool namespace keep it in their registered name, with a dot where C++ has a
  // double colon: Multitool::ButtonTypes becomes "Multitool.ButtonTypes".
  r.Enum<Multitool::ButtonTypes>("Multitool.ButtonTypes");
  // Listed ahead of MultitoolButton and MultitoolToggle because both name it as their base; keep a
  // base above the classes built on it when adding more.
  r.Class<Multitool::MultitoolUiElement>("Multitool.MultitoolUiElement").Base<Engine::ScriptBehaviour>();
  // Based on ScriptBehaviour directly, so in the registry a panel is not a MultitoolUiElement,
  // although the names are alike.
  r.Class<Multitool::MultitoolUiPanel>("Multitool.MultitoolUiPanel").Base<Engine::ScriptBehaviour>();
  // The base chain has two steps here: MultitoolButton to MultitoolUiElement, and from there to
  // ScriptBehaviour.
  r.Class<Multitool::MultitoolButton>("Multitool.MultitoolButton").Base<Multitool::MultitoolUiElement>();
  r.Class<Multitool::MultitoolToggle>("Multitool.MultitoolToggle").Base<Multitool::MultitoolUiElement>();
  // The group is a plain script, while the toggles registered above it are UI elements.
  r.Class<Multitool::MultitoolToggleGroup>("Multitool.MultitoolToggleGroup").Base<Engine::ScriptBehaviour>();
  r.Enum<Multitool::NotificationType>("Multitool.NotificationType");
  r.Class<Multitool::Notification>("Multitool.Notification").Base<Engine::ScriptBehaviour>();
  r.Class<Multitool::NotificationManager>("Multitool.NotificationManager").Base<Engine::ScriptBehaviour>();
  r.Enum<Multitool::EasingType>("Multitool.EasingType");
  r.Class<PreLoading>("PreLoading").Base<Engine::ScriptBehaviour>();
  r.Class<Loading>("Loading").Base<Engine::ScriptBehaviour>();
  r.Class<MaxFps>("MaxFps").Base<Engine::ScriptBehaviour>();
  r.Class<FpsCounter>("FpsCounter").Base<Engine::ScriptBehaviour>();
  // PanelSwitcher and StartButton are registered as components here and again below for their
  // click methods, as UpgradeElement is.
  r.Class<PanelSwitcher>("PanelSwitcher").Base<Engine::ScriptBehaviour>();
  r.Class<StartButton>("StartButton").Base<Engine::ScriptBehaviour>();
  // The shell's methods that buttons of content files call.
  Engine::UI::ClickMethods::Register<PanelSwitcher>("SwitchPanel", &PanelSwitcher::SwitchPanel);
  // The string is the name a button's content refers to and the member pointer is the method
  // behind it. Renaming the C++ method alone leaves existing content valid; changing the string
  // means changing the content that uses it as well.
  Engine::UI::ClickMethods::Register<StartButton>("OnStartButtonClicked", &StartButton::OnStartButtonClicked);
  // The buy button of an upgrade row.
  Engine::UI::ClickMethods::Register<UpgradeElement>("BuyUpgrade", &UpgradeElement::BuyUpgrade);
  // Camera shake, staged appearance, facing the camera and the debug tools.
  RegisterToolTypes(r);
}
