/*
 * Holds the defaults for the tool's display and registers each field under a string equal to its
 * member name.
 */
#pragma once

#include <string>

#include "Platform/Runtime/FieldList.h"

namespace Velmarin::TesterGUI::Configuration {

// The layout and panel-settings resources of the tool's document and its sorting order.
class DisplayConfiguration {
 public:
  float sortingOrder = 100.0f;
  std::string panelSettingsFileName = "TesterGUI_PanelSettings";
  std::string uxmlFileName = "TesterGUI_Layout";
  bool showAutoScrollOnMain = true;

  // The list is written by hand, so a new member stays unknown to the visitor until it gets its
  // own line here.
  static void VisitFields(System::FieldList<DisplayConfiguration>& f) {
    f.Public("sortingOrder", &DisplayConfiguration::sortingOrder);
    f.Public("panelSettingsFileName", &DisplayConfiguration::panelSettingsFileName);
    f.Public("uxmlFileName", &DisplayConfiguration::uxmlFileName);
    f.Public("showAutoScrollOnMain", &DisplayConfiguration::showAutoScrollOnMain);
  }
};

}  // namespace Velmarin::TesterGUI::Configuration
