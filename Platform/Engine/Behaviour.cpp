/*
 * Applies the enabled switch, notifying the world only when the value changes on an attached,
 * undestroyed component.
 */
#include "Platform/Engine/Behaviour.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Engine/World.h"

namespace Engine {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!IsDestroyed() && IsAttached()) World::Get().EnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
  if (IsDestroyed()) return false;
  // A script answers from its own enabledState_, so flipping enabled_ alone doesn't change the
  // result.
  if (const ScriptBehaviour* script = AsScript()) return script->enabledState_;
  return enabled_ && IsAttached() && GetGameObject().ActiveInHierarchy();
}

}  // namespace Engine
