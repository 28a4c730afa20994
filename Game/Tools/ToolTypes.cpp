#include "Game/Tools/ToolTypes.h"

#include "Game/Game/UI/Debug/DebugMenu.h"
#include "Game/Game/UI/Debug/DebugStats.h"
#include "Game/Tools/CameraShaker.h"
#include "Game/Tools/DelayedEnabling.h"
#include "Game/Tools/LookAtCamera.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/TypeRegistrar.h"

void RegisterToolTypes(System::TypeRegistrar& r) {
  r.Class<CameraShaker>("CameraShaker").Base<Engine::ScriptBehaviour>();
  r.Class<DelayedEnabling>("DelayedEnabling").Base<Engine::ScriptBehaviour>();
  r.Class<LookAtCamera>("LookAtCamera").Base<Engine::ScriptBehaviour>();
  r.Class<DebugMenu>("DebugMenu").Base<Engine::ScriptBehaviour>();
  r.Class<DebugStats>("DebugStats").Base<Engine::ScriptBehaviour>();
}
