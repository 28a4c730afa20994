/*
 * Constructs the configuration node and combines its general settings with the stored visibility
 * flag to decide whether the tool opens at start.
 */
#include "Core/Modules/TesterGUI/Configuration/TesterGUIConfigNode.h"

#include "Platform/Engine/PlayerPrefs.h"

namespace Velmarin::TesterGUI::Configuration {

TesterGUIConfigNode::TesterGUIConfigNode() = default;
TesterGUIConfigNode::~TesterGUIConfigNode() = default;

bool TesterGUIConfigNode::ShouldShowOnStart() const {
  if (generalConfiguration.disableTesterGUI) return false;
  if (generalConfiguration.showOnStartup) return true;
  // HasKey() comes first, so a device without a stored state gives false without reading the
  // number.
  return ::Engine::PlayerPrefs::HasKey(VisibilityPrefsKey) && ::Engine::PlayerPrefs::GetInt(VisibilityPrefsKey) == 1 &&
         generalConfiguration.rememberStateBetweenSessions;
}

}  // namespace Velmarin::TesterGUI::Configuration
