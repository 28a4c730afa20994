/*
 * Tells the runtime type system which classes and interfaces the tool consists of, under which
 * names, and with which bases and attributes. Nothing is created here: the entries are what later
 * lookups rely on, such as the service's search for classes implementing ITesterGUIFoldout. The
 * four functions match separately wired modules, so the core tool, the frame-time counter, the
 * built-in pages and the console pages can be registered independently.
 */
#include "Core/Modules/TesterGUI/TesterGUITypes.h"

#include <string>
#include <vector>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Core/Modules/Foundation/Services/CoreService.h"
#include "Core/Modules/Foundation/Services/Initialization/InitializeAfterServicesAttribute.h"
#include "Core/Modules/Foundation/Services/Initialization/RequiredServicesAttribute.h"
#include "Core/Modules/ServicesFacade/BehaviourHost/IBehaviourHostService.h"
#include "Core/Modules/TesterGUI/Configuration/TesterGUIConfigNode.h"
#include "Core/Modules/TesterGUI/FpsCounter/FpsCounterFoldout.h"
#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"
#include "Core/Modules/TesterGUI/FpsCounter/FpsCounterService.h"
#include "Core/Modules/TesterGUI/Launcher/OpenTesterGUIButton.h"
#include "Core/Modules/TesterGUI/Launcher/TesterGUILauncherService.h"
#include "Core/Modules/TesterGUI/Output/ConsoleFoldout.h"
#include "Core/Modules/TesterGUI/Output/ConsoleLogReplayFoldout.h"
#include "Core/Modules/TesterGUI/Pages/ActionPages.h"
#include "Core/Modules/TesterGUI/Pages/InformationPages.h"
#include "Core/Modules/TesterGUI/TesterGUIDocumentHandler.h"
#include "Core/Modules/TesterGUI/TesterGUIService.h"
#include "Core/Modules/TesterGUIInterface/DefaultVisibilityAttribute.h"
#include "Platform/Engine/ScriptBehaviour.h"

namespace Velmarin::TesterGUI {

void RegisterTypes(System::TypeRegistrar& r) {
  using namespace Configuration;
  r.Class<GeneralConfiguration>("Velmarin.TesterGUI.Configuration.GeneralConfiguration");
  r.Enum<Launcher::ScreenCorner>("Velmarin.TesterGUI.Launcher.ScreenCorner");
  r.Class<Launcher::LauncherConfiguration>("Velmarin.TesterGUI.Launcher.LauncherConfiguration");
  r.Class<DisplayConfiguration>("Velmarin.TesterGUI.Configuration.DisplayConfiguration");
  r.Class<ColorFilterConfiguration>("Velmarin.TesterGUI.Configuration.ColorFilterConfiguration");
  r.Class<ConsoleConfiguration>("Velmarin.TesterGUI.Configuration.ConsoleConfiguration");
  r.Class<FPSCounterSettings>("Velmarin.TesterGUI.Configuration.FPSCounterSettings");
  r.Class<FoldoutVisibilityPreference>("Velmarin.TesterGUI.Configuration.FoldoutVisibilityPreference");
  r.Class<FoldoutVisibility>("Velmarin.TesterGUI.Configuration.FoldoutVisibility");
  r.Interface<IConfigProvider>("Velmarin.TesterGUI.Configuration.IConfigProvider");
  r.Class<TesterGUIConfigNode>("Velmarin.TesterGUI.Configuration.TesterGUIConfigNode")
      .Base<Config::ConfigNode>()
      .Implements<IConfigProvider>();

  // The required service's name is read from its registered type instead of being typed out, so a
  // changed registration name carries over. For that, the frame host's types have to be registered
  // first.
  r.Class<TesterGUIService>("Velmarin.TesterGUI.TesterGUIService")
      .Implements<ITesterGUIService>()
      .With<RequiredServicesAttribute>(std::vector<std::string>{System::Type::Of<Engine::IBehaviourHostService>().FullName()});
  // The two services are listed only as an ordering: the launcher starts after them. Its
  // RequiredServicesAttribute gets no names, so neither is declared here as a requirement.
  r.Class<Launcher::TesterGUILauncherService>("Velmarin.TesterGUI.Launcher.TesterGUILauncherService")
      .Base<CoreService>()
      .With<InitializeAfterServicesAttribute>(std::vector<std::string>{
          System::Type::Of<Engine::IBehaviourHostService>().FullName(), System::Type::Of<ITesterGUIService>().FullName()})
      .With<RequiredServicesAttribute>();
  r.Class<TesterGUIDocumentHandler>("Velmarin.TesterGUI.TesterGUIDocumentHandler").Base<::Engine::ScriptBehaviour>();
  r.Class<Launcher::OpenTesterGUIButton>("Velmarin.TesterGUI.Launcher.OpenTesterGUIButton").Base<::Engine::ScriptBehaviour>();
}

// TesterGUIService reaches the counter only through IFpsCounter, so leaving this module out turns
// its counter calls into no-ops. The counter's page is registered here too, so that it disappears
// together with the service it belongs to.
void RegisterFpsCounterTypes(System::TypeRegistrar& r) {
  r.Interface<FpsCounter::IFpsCounter>("Velmarin.TesterGUI.FpsCounter.IFpsCounter");
  r.Class<FpsCounter::FpsCounterService>("Velmarin.TesterGUI.FpsCounter.FpsCounterService")
      .Base<CoreService>()
      .Implements<FpsCounter::IFpsCounter>()
      .With<RequiredServicesAttribute>(std::vector<std::string>{
          System::Type::Of<ITesterGUIService>().FullName(), System::Type::Of<Engine::IBehaviourHostService>().FullName()});
  r.Class<FpsCounter::FpsCounterFoldout>("Velmarin.TesterGUI.FpsCounter.FpsCounterFoldout").Implements<ITesterGUIFoldout>();
}

// Implementing ITesterGUIFoldout is what gets a page collected. The order of these lines does not
// set the order in the tool, because the service sorts by class name: from this group
// BasicAppInfoFoldout comes first, then CleanupFoldout, CustomParameters, ModuleInfoFoldout and
// TimeFoldout.
void RegisterPageTypes(System::TypeRegistrar& r) {
  r.Class<ModuleInfo::TesterGUI::ModuleInfoFoldout>("Velmarin.ModuleInfo.TesterGUI.ModuleInfoFoldout").Implements<ITesterGUIFoldout>();
  r.Class<BasicAppInfoFoldout>("Velmarin.TesterGUI.BasicAppInfoFoldout").Implements<ITesterGUIFoldout>();
  r.Class<CleanupFoldout>("Velmarin.TesterGUI.CleanupFoldout").Implements<ITesterGUIFoldout>();
  r.Class<TimeFoldout>("Velmarin.TesterGUI.TimeFoldout").Implements<ITesterGUIFoldout>();
  // The false marks the page as hidden by default, so it needs the configuration to show it. A
  // hidden page is not even created; the service only lists its name in the log.
  r.Class<CustomParameters>("Velmarin.TesterGUI.CustomParameters")
      .Implements<ITesterGUIFoldout>()
      .With<DefaultVisibilityAttribute>(false);
}

// These are only the pages. The service creates the console object itself at start, so it exists
// even in a program that leaves this module out.
void RegisterConsoleTypes(System::TypeRegistrar& r) {
  r.Class<Output::ConsoleFoldout>("Velmarin.TesterGUI.Output.ConsoleFoldout").Implements<ITesterGUIFoldout>();
  r.Class<Output::ConsoleLogReplayFoldout>("Velmarin.TesterGUI.Output.ConsoleLogReplayFoldout")
      .Implements<ITesterGUIFoldout>()
      .With<DefaultVisibilityAttribute>(false);
}

}  // namespace Velmarin::TesterGUI
