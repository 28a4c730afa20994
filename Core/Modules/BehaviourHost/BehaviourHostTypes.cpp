/*
 * Makes the host component and the host service known to the runtime's type registrar under their
 * full dotted names, along with base types, slot interface and start-up attributes.
 */
#include "Core/Modules/BehaviourHost/BehaviourHostTypes.h"

#include <string>
#include <vector>

#include "Core/Modules/BehaviourHost/BehaviourHostService.h"
#include "Core/Modules/BehaviourHost/HostBehaviour.h"
#include "Core/Modules/Foundation/FormerlyKnownAsAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"

namespace Velmarin::Engine {

// The start-after entry names the other service by its registered text, so a rename there has to
// be repeated in this string.
void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<HostBehaviour>("Velmarin.Engine.HostBehaviour").Base<::Engine::ScriptBehaviour>();
  r.Class<BehaviourHostService>("Velmarin.Engine.BehaviourHostService")
      .Base<CoreService>()
      .Implements<IBehaviourHostService>()
      .With<RequiredServicesAttribute>()
      .With<InitializeAfterServicesAttribute>(std::vector<std::string>{"Velmarin.Logging.ILoggerConfiguratorService"})
      .With<FormerlyKnownAsAttribute>("Velmarin.Engine.BehaviourHost");
}

}  // namespace Velmarin::Engine
