#pragma once
// The Tester GUI's configuration node, under the key "TesterGUIConfigNode": six groups with
// the defaults of their classes, and whether the tool opens by itself at start.
//
//   auto node = Core::Config()->GetConfigNode<TesterGUIConfigNode>("TesterGUIConfigNode");
//   if (node->ShouldShowOnStart()) ...

#include <string>
#include <string_view>

#include "Core/Modules/EngineToolkit/Config/ConfigNode.h"
#include "Core/Modules/TesterGUI/Configuration/IConfigProvider.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::TesterGUI::Configuration {

class TesterGUIConfigNode : public Config::ConfigNode, public virtual IConfigProvider {
 public:
  static constexpr std::string_view ConfigKey = "TesterGUIConfigNode";
  // The settings-store key of the shown state: 1 after the tool was shown, 0 after the user hid it.
  static constexpr std::string_view VisibilityPrefsKey = "TesterGUIVisibilityKey";

  TesterGUIConfigNode();
  ~TesterGUIConfigNode() override;

  std::string Key() const override { return std::string(ConfigKey); }

  DisplayConfiguration& GetDisplayConfiguration() override { return displayConfiguration; }
  FPSCounterSettings& GetFPSCounterSettings() override { return fpsCounterSettings; }
  GeneralConfiguration& GetGeneralConfiguration() override { return generalConfiguration; }
  Launcher::LauncherConfiguration& GetLauncherConfiguration() override { return launcherConfiguration; }
  ConsoleConfiguration& GetConsoleConfiguration() override { return console; }
  FoldoutVisibility& GetEnabledStatusConfiguration() override { return enabledStatusConfiguration; }
  FPSCounterSettings& GetFpsCounterSettings() override { return fpsCounterSettings; }

  // Off when the tool is disabled; on with `showOnStartup`; otherwise on only when the
  // stored shown state is 1 and the state is remembered between sessions.
  bool ShouldShowOnStart() const;

  GeneralConfiguration generalConfiguration;
  Launcher::LauncherConfiguration launcherConfiguration;
  DisplayConfiguration displayConfiguration;
  ConsoleConfiguration console;
  FPSCounterSettings fpsCounterSettings;
  FoldoutVisibility enabledStatusConfiguration;

  static void VisitFields(System::FieldList<TesterGUIConfigNode>& f) {
    f.Public("generalConfiguration", &TesterGUIConfigNode::generalConfiguration);
    f.Public("launcherConfiguration", &TesterGUIConfigNode::launcherConfiguration);
    f.Public("displayConfiguration", &TesterGUIConfigNode::displayConfiguration).FormerlyNamed("display");
    f.Public("console", &TesterGUIConfigNode::console);
    f.Public("fpsCounterSettings", &TesterGUIConfigNode::fpsCounterSettings);
    f.Public("enabledStatusConfiguration", &TesterGUIConfigNode::enabledStatusConfiguration);
  }
};

}  // namespace Velmarin::TesterGUI::Configuration
