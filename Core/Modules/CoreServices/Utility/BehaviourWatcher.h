#pragma once
// A component that tells others when its scene object is destroyed, enabled or disabled.

#include "Platform/Engine/ScriptBehaviour.h"
#include "Platform/Runtime/Event.h"

namespace Velmarin {

class BehaviourWatcher : public ::Engine::ScriptBehaviour {
 public:
  System::Event<> Destroyed;
  System::Event<> Enabled;
  System::Event<> Disabled;

 protected:
  void OnEnable() override { Enabled.Invoke(); }
  void OnDisable() override { Disabled.Invoke(); }
  void OnDestroy() override { Destroyed.Invoke(); }
};

}  // namespace Velmarin
