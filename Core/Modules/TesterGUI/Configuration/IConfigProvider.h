/*
 * Gives callers mutable access to the tool's six configuration groups through one interface, so
 * they need not depend on the node that stores them. Because the getters return references, a
 * change made through one is seen by every other holder of that group.
 */
#pragma once

#include "Core/Modules/TesterGUI/Configuration/ConsoleConfiguration.h"
#include "Core/Modules/TesterGUI/Configuration/DisplayConfiguration.h"
#include "Core/Modules/TesterGUI/Configuration/FPSCounterSettings.h"
#include "Core/Modules/TesterGUI/Configuration/FoldoutVisibility.h"
#include "Core/Modules/TesterGUI/Configuration/GeneralConfiguration.h"
#include "Core/Modules/TesterGUI/Launcher/LauncherConfiguration.h"
#include "Platform/Runtime/Object.h"

namespace Velmarin::TesterGUI::Configuration {

// The groups of the tool's configuration node.
class IConfigProvider : public virtual System::Object {
 public:
  ~IConfigProvider() override = default;
  virtual DisplayConfiguration& GetDisplayConfiguration() = 0;
  virtual FPSCounterSettings& GetFPSCounterSettings() = 0;
  virtual GeneralConfiguration& GetGeneralConfiguration() = 0;
  virtual Launcher::LauncherConfiguration& GetLauncherConfiguration() = 0;
  virtual ConsoleConfiguration& GetConsoleConfiguration() = 0;
  virtual FoldoutVisibility& GetEnabledStatusConfiguration() = 0;
  // Differs from GetFPSCounterSettings() only in case, so an implementer must override both;
  // TesterGUIConfigNode returns the same object from each.
  virtual FPSCounterSettings& GetFpsCounterSettings() = 0;
};

}  // namespace Velmarin::TesterGUI::Configuration
