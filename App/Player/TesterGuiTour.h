#pragma once
// The player's `--tester-gui` run: a finger draws the Tester GUI's corner gesture (the
// configured sequence) on the scripted input, the tool opens as it does for a tester, and
// each page is opened in turn and its element tree printed.

#include <iosfwd>
#include <string>

namespace Velmarin::Player {

// Returns whether the tool opened.
bool RunTesterGuiTour(std::ostream& out);
// Shows the frame-time graph, paints it now and writes its texture as a PNG file; prints
// what it wrote. False when the counter does not run or the file cannot be written.
bool WriteFpsGraph(std::ostream& out, const std::string& path);

}  // namespace Velmarin::Player
