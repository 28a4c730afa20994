/*
 * Registers the facade component and its two tester pages with the type registrar, under dotted
 * names that repeat their C++ namespaces, each with the one base or interface it is registered by.
 */
#include "Core/Plenwarter/QvsdkFacade/QvsdkFacadeTypes.h"

#include "Core/Plenwarter/QvsdkFacade/QVSDK.h"
#include "Core/Plenwarter/QvsdkFacade/TesterGUI/QvsdkPages.h"

namespace Tarnvik::Quorvane {

void RegisterTypes(System::TypeRegistrar& r) {
  r.Class<QVSDK>("Tarnvik.Quorvane.QVSDK").Base<::Engine::ScriptBehaviour>();
  using Velmarin::TesterGUI::ITesterGUIFoldout;
  r.Class<Velmarin::TesterGUI::QVSDK::FirebaseFoldout>("Velmarin.TesterGUI.QVSDK.FirebaseFoldout").Implements<ITesterGUIFoldout>();
  r.Class<Velmarin::TesterGUI::QVSDK::QVSDKAdsTesterGUI>("Velmarin.TesterGUI.QVSDK.QVSDKAdsTesterGUI").Implements<ITesterGUIFoldout>();
}

}  // namespace Tarnvik::Quorvane
