/*
 * Tells the runtime about the enemy state enum and five components, each with `ScriptBehaviour` as
 * its base, then binds the clip events of the two animation listeners.
 */
#include "Game/Game/Level/Enemy/EnemyTypes.h"

#include "Game/Game/Level/Enemy/BanditShootListener.h"
#include "Game/Game/Level/Enemy/Enemy.h"
#include "Game/Game/Level/Enemy/EnemyAnimatorListener.h"
#include "Game/Game/Level/Enemy/EnemyState.h"
#include "Game/Game/Level/Enemy/LevelNavmeshSurface.h"
#include "Game/Game/Level/Enemy/MovingEnemy.h"
#include "Platform/Runtime/TypeRegistrar.h"

void RegisterEnemyTypes(System::TypeRegistrar& r) {
  r.Enum<EnemyState>("EnemyState");
  r.Class<Enemy>("Enemy").Base<Engine::ScriptBehaviour>();
  r.Class<EnemyAnimatorListener>("EnemyAnimatorListener").Base<Engine::ScriptBehaviour>();
  r.Class<BanditShootListener>("BanditShootListener").Base<Engine::ScriptBehaviour>();
  r.Class<MovingEnemy>("MovingEnemy").Base<Engine::ScriptBehaviour>();
  r.Class<LevelNavmeshSurface>("LevelNavmeshSurface").Base<Engine::ScriptBehaviour>();
  // Registering the class does not bind its clip events, so a further listener of this kind needs
  // its own call here.
  EnemyAnimatorListener::RegisterAnimationEvents();
  BanditShootListener::RegisterAnimationEvents();
}
