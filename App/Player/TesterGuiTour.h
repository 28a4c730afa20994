#pragma once
// The player's `--tester-gui` run: a finger draws the Tester GUI's corner gesture (the
// configured sequence) on the scripted input, the tool opens as it does for a tester, and
// each page is opened in turn and its element tree printed.

#include <iosfwd>

namespace Velmarin::Player {

// Returns whether the tool opened.
bool RunTesterGuiTour(std::ostream& out);

}  // namespace Velmarin::Player
