#pragma once
// The tool's action pages. "Cleanup": wipes the persistent-data directory or the settings
// store, raises a test crash through the Android runtime's uncaught-exception handler,
// quits, and restarts the SDK core. "Time": the game's time scale and the engine's target
// frame rate.
//
// - Each destructive action sits behind a confirmation (two presses).
// - The wipe deletes the persistent-data directory only: it refuses a path that is empty,
//   relative, a file-system root, the home directory or a symbolic link, and links inside it are removed as
//   links (never followed).
// - "Core Reinit" while a restart it began is still running does nothing.
// - Failures (a file in use, the crash test where the Java classes are missing) are not
//   caught here: they reach the toolkit's event dispatch.

#include <filesystem>
#include <string>

#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"

namespace Velmarin::TesterGUI {

class CleanupFoldout : public virtual ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Cleanup"; }
  void FillContent(IElementFactory& factory) override;

  // Deletes `directory` with everything in it, after the checks above; throws
  // std::invalid_argument for a refused path (nothing deleted). A missing directory is
  // nothing to delete.
  static void DeleteDataDirectory(const std::filesystem::path& directory);
  // Whether a core restart begun by the page is still running.
  static bool IsReinitializing();
};

// "Custom Params": a slider for every scene component implementing ICustomParameter; the
// page hides itself when there is none.
class CustomParameters : public virtual ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Custom Params"; }
  void FillContent(IElementFactory& factory) override;
};

class TimeFoldout : public virtual ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Time"; }
  void FillContent(IElementFactory& factory) override;

  // The sliders of the current show.
  IElementFactory::SliderPtr slider;
  IElementFactory::SliderPtr slider2;
};

}  // namespace Velmarin::TesterGUI
