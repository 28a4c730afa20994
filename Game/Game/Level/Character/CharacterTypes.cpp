/*
 * Registers the player state enum and the six character components, each component with
 * ScriptBehaviour as its base.
 */
#include "Game/Game/Level/Character/CharacterTypes.h"

#include "Game/Game/Level/Character/AimController.h"
#include "Game/Game/Level/Character/JoystickView.h"
#include "Game/Game/Level/Character/PlayerController.h"
#include "Game/Game/Level/Character/PlayerMoveController.h"
#include "Game/Game/Level/Character/PlayerState.h"
#include "Game/Game/Level/Character/RagdollController.h"
#include "Game/Game/Level/Character/ShootTutorialBehaviour.h"
#include "Platform/Runtime/TypeRegistrar.h"

// The name strings are written out separately from the C++ types, so renaming a class does not
// change its registered name. The Gameplay and Dead states are absent because they are plain
// objects that PlayerController creates, not components.
void RegisterCharacterTypes(System::TypeRegistrar& r) {
  r.Enum<PlayerState>("PlayerState");
  r.Class<PlayerController>("PlayerController").Base<Engine::ScriptBehaviour>();
  r.Class<RagdollController>("RagdollController").Base<Engine::ScriptBehaviour>();
  r.Class<PlayerMoveController>("PlayerMoveController").Base<Engine::ScriptBehaviour>();
  r.Class<AimController>("AimController").Base<Engine::ScriptBehaviour>();
  r.Class<JoystickView>("JoystickView").Base<Engine::ScriptBehaviour>();
  r.Class<ShootTutorialBehaviour>("ShootTutorialBehaviour").Base<Engine::ScriptBehaviour>();
}
