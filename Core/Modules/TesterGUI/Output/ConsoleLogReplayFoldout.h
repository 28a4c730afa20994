#pragma once
// The tool page "Console Log Files" (hidden unless the tool's configuration shows it): records
// the console's lines to a file in the persistent-data directory ("Save current and record"
// starts with the lines already captured, "Record from now on" with nothing), stops the
// recording, writes a marker line to the log, and lists every ".log" file of that directory
// and its sub-directories; pressing a file shows it in the console instead of the live lines
// until "Switch to live console" (or "Stop and back to live").
//
// Each show starts with the two record buttons enabled and the others disabled, whatever the
// console is doing, and lists the files of that moment. Main thread only.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/Modules/TesterGUIInterface/ITesterGUIFoldout.h"
#include "Platform/Engine/UIElements/Widgets.h"

namespace Velmarin::TesterGUI::Output {

class ConsoleLogReplayFoldout : public virtual ITesterGUIFoldout {
 public:
  static constexpr const char* RecordAllButtonLabel = "Save current and record";
  static constexpr const char* RecordButtonLabel = "Record from now on";
  static constexpr const char* StopButtonLabel = "Stop and back to live";
  static constexpr const char* LogMarkerButtonLabel = "Log a marker";
  static constexpr const char* SwitchToLiveButtonLabel = "Switch to live console";
  static constexpr const char* StartedWritingLog = "Started writing log";

  std::string Name() const override { return "Console Log Files"; }
  void FillContent(IElementFactory& factory) override;

  // The ".log" files below `directory`, in the order the file system lists them; none when
  // the directory is missing or cannot be read.
  static std::vector<std::filesystem::path> FindLogFiles(const std::filesystem::path& directory);

  // The page's section of the latest show (null before it).
  std::shared_ptr<::Engine::UIElements::Foldout> foldout;
};

// The local date and time in the device culture's default form ("12/27/2026 09:41:07").
std::string LocalDateTimeText();

}  // namespace Velmarin::TesterGUI::Output
