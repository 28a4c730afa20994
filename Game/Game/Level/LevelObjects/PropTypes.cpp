/*
 * Enters one enum and five script classes in the type registrar, each under a name equal to its
 * C++ type, and gives each class ScriptBehaviour as its base.
 */
#include "Game/Game/Level/LevelObjects/PropTypes.h"

#include "Game/Game/Level/LevelObjects/AmmoBox.h"
#include "Game/Game/Level/LevelObjects/AmmoHintBannerBehaviour.h"
#include "Game/Game/Level/LevelObjects/BottleBreakable.h"
#include "Game/Game/Level/LevelObjects/Breakable.h"
#include "Game/Game/Level/LevelObjects/BreakableMaterial.h"
#include "Game/Game/Level/LevelObjects/Explosion.h"
#include "Platform/Runtime/TypeRegistrar.h"

void RegisterPropTypes(System::TypeRegistrar& r) {
  r.Enum<BreakableMaterial>("BreakableMaterial");
  // The name is a plain string that the compiler doesn't check against the type, so renaming a
  // class leaves it as it was.
  r.Class<Breakable>("Breakable").Base<Engine::ScriptBehaviour>();
  r.Class<Explosion>("Explosion").Base<Engine::ScriptBehaviour>();
  r.Class<AmmoBox>("AmmoBox").Base<Engine::ScriptBehaviour>();
  r.Class<AmmoHintBannerBehaviour>("AmmoHintBannerBehaviour").Base<Engine::ScriptBehaviour>();
  r.Class<BottleBreakable>("BottleBreakable").Base<Engine::ScriptBehaviour>();
}
