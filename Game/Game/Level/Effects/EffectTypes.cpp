/*
 * Makes the effect components known to the type registrar by name, each with ScriptBehaviour as
 * its base.
 */
#include "Game/Game/Level/Effects/EffectTypes.h"

#include "Game/Game/Level/Effects/CutsceneSwitcher.h"
#include "Game/Game/Level/Effects/FadeIn.h"
#include "Game/Game/Level/Effects/SlowmoController.h"
#include "Platform/Engine/Animation/AnimationEvents.h"
#include "Platform/Runtime/TypeRegistrar.h"

void RegisterEffectTypes(System::TypeRegistrar& r) {
  r.Class<SlowmoController>("SlowmoController").Base<Engine::ScriptBehaviour>();
  r.Class<FadeIn>("FadeIn").Base<Engine::ScriptBehaviour>();
  r.Class<CutsceneSwitcher>("CutsceneSwitcher").Base<Engine::ScriptBehaviour>();
  // Animation events find their method by this string, so it must match the event name used in the
  // clips.
  Engine::AnimationEvents::Register<CutsceneSwitcher>("CutsceneStarted", &CutsceneSwitcher::CutsceneStarted);
  Engine::AnimationEvents::Register<CutsceneSwitcher>("CutsceneEnded", &CutsceneSwitcher::CutsceneEnded);
}
