/*
 * Builds the page that records the console to a file and reopens log files. FillContent looks the
 * console up once and keeps only a weak pointer to it, so the handlers that use it lock it first
 * and do nothing when it is gone. The handlers that change the enabled states share a copy of
 * Buttons. Recording, file display and the live feed are the console's own work, which the
 * handlers merely start.
 */
#include "Core/Modules/TesterGUI/Output/ConsoleLogReplayFoldout.h"

#include <system_error>

#include "Core/Modules/Logger/Log.h"
#include "Core/Modules/ServicesFacadeCore/Core/Core.h"
#include "Core/Modules/TesterGUI/OutputPanel/OutputPanel.h"
#include "Core/Modules/TesterGUI/TesterGUIService.h"
#include "Core/Modules/TesterGUIInterface/Styles/UIStyles.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Debug.h"
#include "Platform/Runtime/Format.h"

namespace Velmarin::TesterGUI::Output {

namespace UI = ::Engine::UIElements;
namespace fs = std::filesystem;
using Styles::UIStyles;

namespace {

// Characters of a UTF-8 text (continuation bytes do not count).
std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) {
    // Continuation bytes have the bit form 10xxxxxx, so the mask gives 0x80 for them alone: an
    // accented letter stored as C3 A9 counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// The page's buttons of one show.
struct Buttons {
  // Weak because the buttons own the handlers that carry a copy of this struct; shared pointers
  // would form a cycle and keep the buttons alive.
  std::weak_ptr<UI::Button> recordAll, record, stop, marker, switchToLive;

  static void Enable(const std::weak_ptr<UI::Button>& button, bool enabled) {
    if (const auto b = button.lock()) b->SetEnabled(enabled);
  }
  // Starting and stopping are enabled in opposition. switchToLive is left alone because it depends
  // on an opened file, not on recording.
  void Recording(bool recording) const {
    Enable(recordAll, !recording);
    Enable(record, !recording);
    Enable(stop, recording);
    Enable(marker, recording);
  }
};

}  // namespace

std::string LocalDateTimeText() { return LocalTimeText("%m/%d/%Y %H:%M:%S"); }

std::vector<fs::path> ConsoleLogReplayFoldout::FindLogFiles(const fs::path& directory) {
  std::vector<fs::path> files;
  std::error_code error;
  if (!fs::is_directory(directory, error)) return files;
  fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
  // increment(error) reports a failure through error instead of throwing; the loop then ends and
  // the files found so far are still returned.
  for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
    // Kept apart from error, which the loop condition tests, so one file that cannot be examined
    // does not end the scan.
    std::error_code typeError;
    // The extension must match exactly, so "A.LOG" is passed over, and a directory named "x.log"
    // fails the second test.
    if (it->path().extension() == ".log" && it->is_regular_file(typeError)) files.push_back(it->path());
  }
  if (error) Log::Warning("[ConsoleLogReplayFoldout] Could not list all log files in " + directory.string() + ": " + error.message());
  return files;
}

void ConsoleLogReplayFoldout::FillContent(IElementFactory& factory) {
  foldout = std::dynamic_pointer_cast<UI::Foldout>(factory.Content());
  if (!foldout) return;
  const auto service = Core::GetService<TesterGUIService>();
  const std::weak_ptr<OutputPanel> console = service ? service->Console() : nullptr;

  factory.AddLabel("Record control");
  const auto recordAll = factory.GetButton(RecordAllButtonLabel, nullptr);
  const auto record = factory.GetButton(RecordButtonLabel, nullptr);
  const auto stop = factory.GetButton(StopButtonLabel, nullptr);
  const auto marker = factory.GetButton(LogMarkerButtonLabel, nullptr);
  const auto switchToLive = factory.GetButton(SwitchToLiveButtonLabel, nullptr);
  recordAll->AddToClassList(UIStyles::confirmButton);
  record->AddToClassList(UIStyles::confirmButton);
  switchToLive->AddToClassList(UIStyles::cancelButton);
  for (const auto& button : {recordAll, record, stop, marker, switchToLive}) foldout->Add(button);
  const Buttons buttons{recordAll, record, stop, marker, switchToLive};

  // The file list.
  const auto files = factory.GetSubFoldout("Log files");
  foldout->Add(files);
  files->Clear();
  const fs::path directory = ::Engine::Application::PersistentDataPath();
  const std::vector<fs::path> found = FindLogFiles(directory);
  for (const fs::path& path : found) {
    const std::string name = path.filename().string();
    // The handler keeps its own copy of path, since found is gone by the time the button is
    // pressed.
    const auto open = factory.GetButton(name, [console, buttons, path] {
      const auto panel = console.lock();
      if (!panel) return;
      panel->DisplayStatusViaService(System::Format("Loading {0}", path.string()));
      panel->OpenFile(path);
      Buttons::Enable(buttons.switchToLive, true);
    });
    // Counted in characters, not bytes: a name of 20 keeps size 11, one of 21 drops to 9.
    open->style.fontSize = CharacterCount(name) > 20 ? 9.0f : 11.0f;
    open->style.marginLeft = -30.0f;
    files->Add(open);
  }
  files->Add(factory.GetLabel(
      System::Format("Found {0} *.log files in {1}", static_cast<std::int32_t>(found.size()), directory.string())));
  // The list starts open with up to 9 files and closed from 10 on.
  files->SetValueWithoutNotify(found.size() < 10);

  stop->SetEnabled(false);
  marker->SetEnabled(false);
  switchToLive->SetEnabled(false);

  auto startRecording = [console, buttons](bool previous) {
    const auto panel = console.lock();
    if (!panel) return;
    buttons.Recording(true);
    // Must come before the log call below: that line then passes through the console's log handler
    // into the new file, after the earlier lines when previous is true.
    panel->StartRecordingLog(previous);
    ::Engine::Debug::Log(StartedWritingLog);
  };
  recordAll->AddClicked([startRecording] { startRecording(true); });
  record->AddClicked([startRecording] { startRecording(false); });
  stop->AddClicked([console, buttons] {
    const auto panel = console.lock();
    if (!panel) return;
    panel->StopRecordingLog();
    panel->StartLiveFeed();
    buttons.Recording(false);
  });
  // Needs no console pointer: the marker is an ordinary log line and reaches a recording the way
  // other lines do.
  marker->AddClicked([] { ::Engine::Debug::Log(System::Format("[Manual log marker placed] {0}", LocalDateTimeText())); });
  switchToLive->AddClicked([console] {
    if (const auto panel = console.lock()) panel->StartLiveFeed();
  });
}

}  // namespace Velmarin::TesterGUI::Output
