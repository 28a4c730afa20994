#pragma once

#include "Platform/Runtime/FieldList.h"

namespace Velmarin::TesterGUI::Configuration {

// Whether the tool opens at start, the global off switch, and whether the shown state is
// remembered between runs.
class GeneralConfiguration {
 public:
  bool showOnStartup = false;
  bool disableTesterGUI = false;
  bool rememberStateBetweenSessions = true;

  static void VisitFields(System::FieldList<GeneralConfiguration>& f) {
    f.Public("showOnStartup", &GeneralConfiguration::showOnStartup);
    f.Public("disableTesterGUI", &GeneralConfiguration::disableTesterGUI);
    f.Public("rememberStateBetweenSessions", &GeneralConfiguration::rememberStateBetweenSessions);
  }
};

}  // namespace Velmarin::TesterGUI::Configuration
