#include "Core/Modules/TesterGUIInterface/TesterGUIInterfaceTypes.h"

#include "Core/Modules/Foundation/Services/ICoreService.h"
#include "Core/Modules/TesterGUIInterface/ICustomParameter.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIService.h"

namespace Velmarin::TesterGUI {

void RegisterInterfaceTypes(System::TypeRegistrar& r) {
  r.Interface<ITesterGUIService>("Velmarin.TesterGUI.ITesterGUIService").Extends<ICoreService>();
  r.Interface<ITesterGUIFoldout>("Velmarin.TesterGUI.ITesterGUIFoldout");
  r.Interface<ICustomParameter>("Velmarin.TesterGUI.ICustomParameter");
  r.Interface<IStartOnTesterGUIServiceInitialize>("Velmarin.TesterGUI.IStartOnTesterGUIServiceInitialize");
  r.Interface<IElementFactory>("Velmarin.TesterGUI.IElementFactory");
}

}  // namespace Velmarin::TesterGUI
