/*
 * Makes the module's five contracts known to the type registrar, each under a written-out name
 * that does not follow a rename of the C++ type.
 */
#include "Core/Modules/TesterGUIInterface/TesterGUIInterfaceTypes.h"

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/ServiceIdentifyingTypeAttribute.h"
#include "Core/Modules/TesterGUIInterface/ICustomParameter.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIService.h"

namespace Velmarin::TesterGUI {

void RegisterInterfaceTypes(System::TypeRegistrar& r) {
  // The contract identifies the tool's service: other services require it and start after it
  // by this contract.
  r.Interface<ITesterGUIService>("Velmarin.TesterGUI.ITesterGUIService")
      .Extends<ICoreService>()
      .With<Initialization::ServiceIdentifyingTypeAttribute>();
  // The remaining contracts are registered without the identifying attribute, since pages, scene
  // components and the building kit implement them and none of them extends ICoreService.
  r.Interface<ITesterGUIFoldout>("Velmarin.TesterGUI.ITesterGUIFoldout");
  r.Interface<ICustomParameter>("Velmarin.TesterGUI.ICustomParameter");
  r.Interface<IStartOnTesterGUIServiceInitialize>("Velmarin.TesterGUI.IStartOnTesterGUIServiceInitialize");
  r.Interface<IElementFactory>("Velmarin.TesterGUI.IElementFactory");
}

}  // namespace Velmarin::TesterGUI
