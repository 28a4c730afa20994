#pragma once
// The opening gesture's settings: the corners one drag must pass, in order, and the size of
// a corner zone as a fraction of the screen's width and height.
//
// The sequence is the tool's hidden opening code: a deployment setting, carried by the
// shipped configuration and never by the code, which has none (a sequence shorter than three
// corners leaves the gesture off).

#include <vector>

#include "Core/Modules/TesterGUI/Launcher/ScreenCorner.h"
#include "Platform/Runtime/FieldList.h"

namespace Velmarin::TesterGUI::Launcher {

class LauncherConfiguration {
 public:
  std::vector<ScreenCorner> sequence;
  float cornerSize = 0.2f;

  static void VisitFields(System::FieldList<LauncherConfiguration>& f) {
    f.Public("sequence", &LauncherConfiguration::sequence);
    f.Public("cornerSize", &LauncherConfiguration::cornerSize).FormerlyNamed("CornerSize");
  }
};

}  // namespace Velmarin::TesterGUI::Launcher
