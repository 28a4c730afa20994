#include "Core/Plenwarter/QvsdkFacade/QvsdkFacadeTypes.h"

#include "Core/Plenwarter/QvsdkFacade/QVSDK.h"

namespace Tarnvik::Quorvane {

void RegisterTypes(System::TypeRegistrar& r) { r.Class<QVSDK>("Tarnvik.Quorvane.QVSDK").Base<::Engine::ScriptBehaviour>(); }

}  // namespace Tarnvik::Quorvane
